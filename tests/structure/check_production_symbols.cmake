# cmake -DNM=nm -DBINARY=lumaveth -DSOURCE_DIR=<source tree> -P check_production_symbols.cmake
# Fails when the program's binary holds a symbol of code that exists for tests only: the headless
# host (namespace headless, platform/win32/headless), the recording device (namespace fake,
# platform/d3d8/fake), GoogleTest (namespace testing) or anything built from tests/. Source files
# are named where the binary carries line information (nm -l).
execute_process(COMMAND ${NM} -C -l ${BINARY} OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  # llvm-nm has no -l: the namespaces alone are checked then.
  execute_process(COMMAND ${NM} -C ${BINARY} OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE result)
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} ${BINARY} failed: ${errors}")
endif()
# What the program is made of must be there, or the check would pass on an empty listing: its
# entry and each layer's namespace (a link-time optimized build inlines most single functions).
foreach(expected " WinMain" " win32::" " d3d8gl::" " d3dx::")
  if(NOT symbols MATCHES "${expected}")
    message(FATAL_ERROR "${BINARY}: no symbol matching '${expected}'; is it the program?")
  endif()
endforeach()

string(REGEX REPLACE "([.+])" "\\\\\\1" source "${SOURCE_DIR}")
set(forbidden
  "[^A-Za-z0-9_]headless::"
  "[^A-Za-z0-9_]fake::"
  "[^A-Za-z0-9_]testing::"
  "${source}/platform/win32/headless/"
  "${source}/platform/d3d8/fake/"
  "${source}/tests/")
string(REPLACE "\n" ";" lines "${symbols}")
set(found "")
foreach(line IN LISTS lines)
  foreach(pattern IN LISTS forbidden)
    if(line MATCHES "${pattern}")
      string(APPEND found "  ${line}\n")
      break()
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "${BINARY} holds code that exists for tests only:\n${found}")
endif()
message(STATUS "${BINARY}: no headless host, recording device, GoogleTest or test code")
