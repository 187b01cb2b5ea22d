# The Windows build's own part: the executable with its resource script, d3d8.dll's import
# library and the zip, and the tests under Wine. The layers (app/, display/ and platform/d3dx with
# its GDI and WIC back ends) are the targets of the top-level CMakeLists.txt, built against the real
# Win32 and Direct3D 8 headers of MinGW-w64 and the system DLLs; the Linux stand-in (platform/include,
# platform/win32, platform/d3d8) takes no part. Included from the top-level CMakeLists.txt when the
# toolchain targets Windows (cmake/mingw-w64-x86_64.cmake).

# d3d8.dll's import library, made from its definition file (the toolchain file names the cross
# dlltool; a native MinGW-w64 has its own on the path).
if(NOT LUMAVETH_DLLTOOL)
  find_program(LUMAVETH_DLLTOOL NAMES dlltool x86_64-w64-mingw32-dlltool REQUIRED)
endif()
set(d3d8ImportLib ${CMAKE_BINARY_DIR}/libd3d8.a)
# dlltool leaves two empty temporary files behind: it makes them in the build folder.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/dlltool-temp)
add_custom_command(OUTPUT ${d3d8ImportLib}
  COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${CMAKE_BINARY_DIR}/dlltool-temp ${LUMAVETH_DLLTOOL} -d ${CMAKE_SOURCE_DIR}/cmake/d3d8.def -l ${d3d8ImportLib}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/d3d8.def
  COMMENT "Making the import library of d3d8.dll"
  VERBATIM)
add_custom_target(lumaveth_d3d8_import_lib DEPENDS ${d3d8ImportLib})
add_library(lumaveth_d3d8 INTERFACE)
target_link_libraries(lumaveth_d3d8 INTERFACE ${d3d8ImportLib})
add_dependencies(lumaveth_d3d8 lumaveth_d3d8_import_lib)

# Direct3DCreate8 is left to whoever links the program: d3d8.dll, or the recording device in tests.
target_link_libraries(lumaveth_program PUBLIC lumaveth_d3dx winmm gdi32 user32)

add_executable(lumaveth WIN32 ${CMAKE_SOURCE_DIR}/resources/lumaveth.rc)
# windres looks for the icon the script names on its include path.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/resources/lumaveth.rc APPEND PROPERTY INCLUDE_DIRECTORIES
  ${CMAKE_SOURCE_DIR}/resources)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/resources/lumaveth.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/lumaveth.ico)
target_link_libraries(lumaveth PRIVATE lumaveth_program lumaveth_d3dx lumaveth_d3d8 winmm gdi32 user32)
# WinMain lives in lumaveth_program; the start-up code that calls it comes from libmingw32, which
# the linker reads after the program's libraries, so the symbol is asked for up front.
target_link_options(lumaveth PRIVATE -Wl,--undefined=WinMain)
add_custom_command(TARGET lumaveth POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data $<TARGET_FILE_DIR:lumaveth>/data)

# lumaveth-windows.zip: a folder lumaveth/ with the program and its data/.
set(packageDir ${CMAKE_BINARY_DIR}/package)
set(packageZip ${CMAKE_BINARY_DIR}/lumaveth-windows.zip)
file(GLOB dataFiles CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
add_custom_command(OUTPUT ${packageZip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${packageDir}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${packageDir}/lumaveth
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:lumaveth> ${packageDir}/lumaveth/
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${packageDir}/lumaveth/data
  COMMAND ${CMAKE_COMMAND} -E rm -f ${packageZip}
  COMMAND ${CMAKE_COMMAND} -E chdir ${packageDir} ${CMAKE_COMMAND} -E tar cf ${packageZip} --format=zip lumaveth
  DEPENDS lumaveth ${dataFiles}
  COMMENT "Packing lumaveth-windows.zip"
  VERBATIM)
add_custom_target(lumaveth_zip ALL DEPENDS ${packageZip})
include(${CMAKE_SOURCE_DIR}/cmake/LumavethWindowsSetup.cmake)

if(LUMAVETH_TESTS)
  enable_testing()
  include(${CMAKE_SOURCE_DIR}/tests/windows/windows_tests.cmake)
endif()
