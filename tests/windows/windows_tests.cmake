# The tests of the Windows build, run under Wine (CMAKE_CROSSCOMPILING_EMULATOR) by
# tests/windows/with_wine.sh: the unit tests that need neither the stand-in's hosts nor its
# devices, built with MinGW against the real headers; the package check; and end-to-end runs of
# lumaveth.exe on the virtual display, driven by real key events.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(LUMAVETH_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest package)")
add_subdirectory(${LUMAVETH_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(testsDir ${CMAKE_SOURCE_DIR}/tests)

# lumaveth_windows_test(NAME SOURCES files... LIBS libs... [DEFINITIONS defs...])
function(lumaveth_windows_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} lumaveth_headers gtest gtest_main)
  # The helpers several test areas share (a device with given presentation parameters...).
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE ${T_DEFINITIONS})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS wine)
endfunction()

# D3DX: the JPEG core over WIC, formats, scaling and the mip chain; the glyphs over GDI.
lumaveth_windows_test(win_d3dx_texture_parts
  SOURCES ${testsDir}/d3dx_texture/jpeg_decoder_test.cpp ${testsDir}/d3dx_texture/jpeg_scan_work_test.cpp
    ${testsDir}/d3dx_texture/mip_chain_test.cpp
    ${testsDir}/d3dx_texture/texture_format_test.cpp ${testsDir}/d3dx_texture/texture_resize_test.cpp
  LIBS lumaveth_d3dx
  DEFINITIONS LUMAVETH_JPEG_WIC LUMAVETH_TEXTURE_FIXTURES="${testsDir}/d3dx_texture/fixtures"
    LUMAVETH_EARTH_MAP="${CMAKE_SOURCE_DIR}/data/Earth.JPG")
lumaveth_windows_test(win_d3dx_font_glyphs SOURCES ${testsDir}/d3dx_font/font_glyphs_test.cpp LIBS lumaveth_d3dx
  DEFINITIONS LUMAVETH_FONT_GDI)

# mkdtemp for the tests that make temporary folders.
add_library(lumaveth_posix_shims STATIC ${testsDir}/windows/posix_shims.cpp)
target_compile_options(lumaveth_posix_shims INTERFACE -include ${testsDir}/windows/posix_shims.h)

# The tests that need only the recording device (compiled against the real headers): the whole
# texture loader (over WIC) and the device's own contract.
lumaveth_windows_test(win_d3dx_texture_loader SOURCES ${testsDir}/d3dx_texture/texture_loader_test.cpp
  LIBS lumaveth_d3dx lumaveth_d3d8_fake lumaveth_posix_shims
  DEFINITIONS LUMAVETH_JPEG_WIC LUMAVETH_TEXTURE_FIXTURES="${testsDir}/d3dx_texture/fixtures"
    LUMAVETH_EARTH_MAP="${CMAKE_SOURCE_DIR}/data/Earth.JPG")
lumaveth_windows_test(win_d3d8_fake_device SOURCES ${testsDir}/display/fake_device_test.cpp LIBS lumaveth_d3d8_fake)

# The program's parts that touch no host: the frame-rate text, the sphere's mesh, the BMP layout
# and the screenshot files (real Windows file semantics), the settings reader.
lumaveth_windows_test(win_display_parts
  SOURCES ${testsDir}/display/fps_text_test.cpp ${testsDir}/display/sphere_test.cpp ${testsDir}/display/bmp_test.cpp
  LIBS lumaveth_program lumaveth_d3d8 lumaveth_posix_shims)
lumaveth_windows_test(win_app_settings SOURCES ${testsDir}/app/settings_test.cpp ${testsDir}/windows/app_state_windows.cpp
  LIBS lumaveth_program lumaveth_d3d8 lumaveth_posix_shims)

# The executable imports only system DLLs, and the zip holds it and data/.
add_test(NAME win_package
  COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/check_package.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:lumaveth> ${CMAKE_BINARY_DIR}/lumaveth-windows.zip
    ${CMAKE_SOURCE_DIR}/data)
set_tests_properties(win_package PROPERTIES LABELS wine)

# End to end: lumaveth.exe under Wine on the suite's virtual display, keys held through xdotool,
# the screen read from the X server (Wine's GetFrontBuffer gives black), the window's class and
# the message boxes' texts asked of Win32 by window_probe.exe. One display: one case at a time.
# The timeout leaves room for the cases' own bounded waits (a window, then Esc held again for up to
# 30 s, twice in window_sizes), so that a case which fails says why instead of being cut off.
add_executable(window_probe ${CMAKE_SOURCE_DIR}/tests/windows/window_probe.cpp)
foreach(case window_sizes question_answered missing_texture earth_and_frame_rate screenshot tapped_keys)
  add_test(NAME win_e2e_${case}
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/windows/e2e_wine.py ${case} $<TARGET_FILE:lumaveth>
      $<TARGET_FILE:window_probe> ${CMAKE_SOURCE_DIR}/data)
  set_tests_properties(win_e2e_${case} PROPERTIES LABELS "wine;e2e" TIMEOUT 180 RESOURCE_LOCK wine_display)
endforeach()
include(${CMAKE_SOURCE_DIR}/tests/windows/setup_tests.cmake)

# Recorded state blocks on Wine's Direct3D 8: the same cases as the OpenGL device's.
lumaveth_windows_test(win_d3d8_state_blocks SOURCES ${testsDir}/d3d8/state_block_test.cpp
  LIBS lumaveth_d3d8 user32)
lumaveth_windows_test(win_d3dx_font_caller_states SOURCES ${testsDir}/d3dx_font/font_caller_states_test.cpp
  LIBS lumaveth_d3dx lumaveth_d3d8 user32 gdi32)
