# cmake -DSOURCE_DIR=<source tree> -P check_climbing_includes.cmake
# Fails when a source of the program or the stand-in includes a path that climbs out of its folder.
file(GLOB_RECURSE sources LIST_DIRECTORIES false
  ${SOURCE_DIR}/app/* ${SOURCE_DIR}/display/* ${SOURCE_DIR}/platform/* ${SOURCE_DIR}/resources/*)
list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sources under ${SOURCE_DIR}")
endif()
set(found "")
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
  foreach(line ${lines})
    string(APPEND found "  ${source}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes that climb out of their folder:\n${found}")
endif()
