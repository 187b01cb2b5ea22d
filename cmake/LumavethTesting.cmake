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

# lumaveth_add_fuzz_test(NAME SOURCES files... LIBS libs... SECONDS s [ARGS args...] [ENVIRONMENT vars...])
# A libFuzzer target (clang, LUMAVETH_FUZZ) and its CTest run of s seconds, labelled fuzz: new
# inputs go to a corpus folder in the build tree, the committed seeds in the source folder's
# corpus/ are only read.
function(lumaveth_add_fuzz_test name)
  cmake_parse_arguments(F "" "SECONDS" "SOURCES;LIBS;ARGS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS} lumaveth_headers)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME ${name}
    COMMAND ${name} -max_total_time=${F_SECONDS} -timeout=10 ${F_ARGS} ${corpus} ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 120)
  set_property(GLOBAL APPEND PROPERTY LUMAVETH_FUZZ_TARGETS ${name})
  if(F_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${F_ENVIRONMENT}")
  endif()
endfunction()

# lumaveth_build_only_fuzz_targets(DIR): leaves every target of DIR and the folders below it out of
# the default build but the fuzz targets (and what they link). The fuzz build runs its fuzz targets
# only; the program, the unit tests and the rest are built and run by the other builds.
function(lumaveth_build_only_fuzz_targets dir)
  get_property(fuzzTargets GLOBAL PROPERTY LUMAVETH_FUZZ_TARGETS)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT target IN_LIST fuzzTargets)
      set_property(TARGET ${target} PROPERTY EXCLUDE_FROM_ALL TRUE)
    endif()
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    lumaveth_build_only_fuzz_targets(${folder})
  endforeach()
endfunction()
