# cmake -DSOURCE_DIR=<source tree> -P check_include_guards.cmake
# Fails when a header's include guard is not its path from the repository root, upper-cased, with
# every other character an underscore, after LUMAVETH_ (platform/d3d8/gl/device.h:
# LUMAVETH_PLATFORM_D3D8_GL_DEVICE_H). The stand-in's declarations in platform/include are named
# as they are included (<windows.h>: LUMAVETH_WINDOWS_H). A header without a guard fails too.
file(GLOB_RECURSE headers LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/display/*.h ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/resources/*.h
  ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/packaging/*.h ${SOURCE_DIR}/web/*.h)
list(LENGTH headers count)
if(count EQUAL 0)
  message(FATAL_ERROR "no headers under ${SOURCE_DIR}")
endif()
set(found "")
foreach(header ${headers})
  string(REGEX REPLACE "\\.h$" "" name "${header}")
  string(REGEX REPLACE "^platform/include/" "" name "${name}")
  string(TOUPPER "${name}" name)
  string(REGEX REPLACE "[^A-Z0-9]" "_" name "${name}")
  set(guard "LUMAVETH_${name}_H")
  file(STRINGS ${SOURCE_DIR}/${header} lines REGEX "^#(ifndef|define) ")
  list(LENGTH lines found_lines)
  set(ok FALSE)
  if(found_lines GREATER_EQUAL 2)
    list(GET lines 0 first)
    list(GET lines 1 second)
    if(first STREQUAL "#ifndef ${guard}" AND second STREQUAL "#define ${guard}")
      set(ok TRUE)
    endif()
  endif()
  if(NOT ok)
    string(APPEND found "  ${header}: expected #ifndef ${guard} and #define ${guard}\n")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "include guards not named for their header's path:\n${found}")
endif()
message(STATUS "${count} headers, each guarded by its path")
