# The sanitizers' settings of every test and of the programs a test starts: leaks reported, with
# the system libraries' own suppressed. intercept_tls_get_addr=0: the runtime of GCC 12 and clang
# 14 takes a thread-local block of a library loaded at run time (Mesa's driver, LLVM) that starts
# 16 bytes into a page for one of glibc 2.19's and reads the 16 bytes before it, here the heap
# block's own header, as its place and size; LeakSanitizer's tracer then scans that range at the
# process's end and crashes ("Tracer caught signal 11") in one run out of dozens. Without the
# interception such a block is an ordinary heap block, reachable from the thread's own data.
set(LUMAVETH_SANITIZER_ENVIRONMENT
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0")
# And Mesa keeps no compiled shaders in the user's cache folder for a test, also for those that draw
# without a display (tests/run_with_xvfb.sh says so for the others).
set(LUMAVETH_TEST_ENVIRONMENT ${LUMAVETH_SANITIZER_ENVIRONMENT} "MESA_SHADER_CACHE_DISABLE=true")

# lumaveth_add_test(NAME SOURCES files... LIBS libs... [XVFB] [WORKDIR dir] [LABELS labels...])
# A GoogleTest executable run by CTest. XVFB runs it on a virtual X display of its own (Xvfb with
# Mesa's llvmpipe); WORKDIR sets its working directory.
function(lumaveth_add_test name)
  cmake_parse_arguments(T "XVFB" "WORKDIR" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} lumaveth_headers GTest::gtest GTest::gtest_main)
  if(T_XVFB)
    set(cmd ${CMAKE_SOURCE_DIR}/tests/run_with_xvfb.sh $<TARGET_FILE:${name}>)
    list(APPEND T_LABELS display)
  else()
    set(cmd $<TARGET_FILE:${name}>)
  endif()
  if(NOT T_WORKDIR)
    set(T_WORKDIR ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  add_test(NAME ${name} COMMAND ${cmd} WORKING_DIRECTORY ${T_WORKDIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300
    ENVIRONMENT "LUMAVETH_SOURCE_DIR=${CMAKE_SOURCE_DIR};${LUMAVETH_TEST_ENVIRONMENT}")
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
