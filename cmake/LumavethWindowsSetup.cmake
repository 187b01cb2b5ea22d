# The Windows build's installation parts: the version resource of the executables, the launcher
# lumaveth-start.exe that runs the program in the user's own folder, the uninstaller's front
# uninstall.exe that runs the setup's uninstaller from a copy and reports its exit code, the setup
# lumaveth-<version>-setup.exe (NSIS's makensis), and the README.txt of the zip. Included from
# cmake/LumavethWindows.cmake once the program and the zip are defined.

# The version is the one the Linux installation and package carry.
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/LumavethInstall.cmake versionLine REGEX "^set\\(LUMAVETH_VERSION ")
if(NOT versionLine MATCHES "LUMAVETH_VERSION ([0-9]+)\\.([0-9]+)\\.([0-9]+)\\)")
  message(FATAL_ERROR "no LUMAVETH_VERSION x.y.z in cmake/LumavethInstall.cmake")
endif()
set(LUMAVETH_VERSION_MAJOR ${CMAKE_MATCH_1})
set(LUMAVETH_VERSION_MINOR ${CMAKE_MATCH_2})
set(LUMAVETH_VERSION_PATCH ${CMAKE_MATCH_3})
set(LUMAVETH_VERSION ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3})
set(LUMAVETH_PUBLISHER "Lumaveth developers" CACHE STRING "Publisher named in the version resources and the list of installed programs")

set(windowsPackaging ${CMAKE_SOURCE_DIR}/packaging/windows)
set(versionInclude ${CMAKE_BINARY_DIR}/version_include)
configure_file(${windowsPackaging}/lumaveth_version.h.in ${versionInclude}/lumaveth_version.h @ONLY)

# The executables carry the icon and a version resource.
foreach(script ${CMAKE_SOURCE_DIR}/resources/lumaveth.rc ${windowsPackaging}/launcher.rc ${windowsPackaging}/uninstall.rc)
  set_property(SOURCE ${script} APPEND PROPERTY INCLUDE_DIRECTORIES ${versionInclude} ${CMAKE_SOURCE_DIR}/resources)
  set_property(SOURCE ${script} APPEND PROPERTY OBJECT_DEPENDS ${versionInclude}/lumaveth_version.h
    ${CMAKE_SOURCE_DIR}/resources/lumaveth.ico ${CMAKE_SOURCE_DIR}/resources/lumaveth.rc)
endforeach()

add_executable(lumaveth_start WIN32 ${windowsPackaging}/launcher.cpp ${windowsPackaging}/launcher.rc)
target_include_directories(lumaveth_start PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(lumaveth_start PROPERTIES OUTPUT_NAME lumaveth-start)
target_link_libraries(lumaveth_start PRIVATE shell32 user32)
target_link_options(lumaveth_start PRIVATE -municode)

add_executable(lumaveth_uninstall WIN32 ${windowsPackaging}/uninstall.cpp ${windowsPackaging}/uninstall.rc)
target_include_directories(lumaveth_uninstall PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(lumaveth_uninstall PROPERTIES OUTPUT_NAME uninstall)
target_link_libraries(lumaveth_uninstall PRIVATE user32)
target_link_options(lumaveth_uninstall PRIVATE -municode)

# The zip gets a README.txt on how it differs from the setup (the zip's folder is packed again).
set(zipReadme ${CMAKE_BINARY_DIR}/README.txt)
configure_file(${windowsPackaging}/README.txt ${zipReadme} @ONLY NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT ${packageZip} APPEND
  COMMAND ${CMAKE_COMMAND} -E copy ${zipReadme} ${packageDir}/lumaveth/README.txt
  COMMAND ${CMAKE_COMMAND} -E rm -f ${packageZip}
  COMMAND ${CMAKE_COMMAND} -E chdir ${packageDir} ${CMAKE_COMMAND} -E tar cf ${packageZip} --format=zip lumaveth
  DEPENDS ${zipReadme})

option(LUMAVETH_WINDOWS_SETUP "Make the setup lumaveth-<version>-setup.exe (needs NSIS's makensis)" ON)
if(NOT LUMAVETH_WINDOWS_SETUP)
  return()
endif()
find_program(LUMAVETH_MAKENSIS makensis REQUIRED)
set(LUMAVETH_SETUP ${CMAKE_BINARY_DIR}/lumaveth-${LUMAVETH_VERSION}-setup.exe)
add_custom_command(OUTPUT ${LUMAVETH_SETUP}
  COMMAND ${LUMAVETH_MAKENSIS} -V2 -WX -DVERSION=${LUMAVETH_VERSION} -DPUBLISHER=${LUMAVETH_PUBLISHER}
    -DPROGRAM=$<TARGET_FILE:lumaveth> -DLAUNCHER=$<TARGET_FILE:lumaveth_start>
    -DUNINSTALL_FRONT=$<TARGET_FILE:lumaveth_uninstall> -DDATA=${CMAKE_SOURCE_DIR}/data
    -DICON=${CMAKE_SOURCE_DIR}/resources/lumaveth.ico -DOUTFILE=${LUMAVETH_SETUP} ${windowsPackaging}/lumaveth.nsi
  DEPENDS lumaveth lumaveth_start lumaveth_uninstall ${windowsPackaging}/lumaveth.nsi ${dataFiles} ${CMAKE_SOURCE_DIR}/resources/lumaveth.ico
  COMMENT "Making lumaveth-${LUMAVETH_VERSION}-setup.exe"
  VERBATIM)
add_custom_target(lumaveth_setup ALL DEPENDS ${LUMAVETH_SETUP})
