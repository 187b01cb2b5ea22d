# The tests of the Windows setup, under Wine: the executables' version resources and icons and the
# zip's README.txt; the whole life of an installation (setup, Start menu entry, first start,
# upgrade, uninstall) in a Wine prefix of its own. setup_probe.exe reads back what Windows shows.
add_executable(setup_probe ${CMAKE_SOURCE_DIR}/tests/windows/setup_probe.cpp)
target_link_libraries(setup_probe PRIVATE ole32 uuid shell32 version)
target_link_options(setup_probe PRIVATE -municode)

add_test(NAME win_setup_resources
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/windows/setup_wine.py resources ${CMAKE_BINARY_DIR} ${LUMAVETH_VERSION})
set_tests_properties(win_setup_resources PROPERTIES LABELS "wine;setup" TIMEOUT 60)
if(LUMAVETH_WINDOWS_SETUP)
  add_test(NAME win_setup_lifecycle
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/windows/setup_wine.py lifecycle ${CMAKE_BINARY_DIR} ${LUMAVETH_VERSION}
      ${CMAKE_SOURCE_DIR}/data)
  set_tests_properties(win_setup_lifecycle PROPERTIES LABELS "wine;setup;e2e" TIMEOUT 300 RESOURCE_LOCK wine_display)
endif()
