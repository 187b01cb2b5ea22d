# The web suite: the page of this build served on 127.0.0.1 and driven in headless Chromium
# (Debian's chromium) by tests/web/suite.mjs, one CTest test per case, each with a browser of its
# own. tests/web/install.sh installs puppeteer-core first (npm, pinned by package-lock.json) into
# the build's web-packages folder.
find_program(LUMAVETH_NODE node REQUIRED)
set(webSuite ${CMAKE_SOURCE_DIR}/tests/web/suite.mjs)
set(webPackages ${CMAKE_BINARY_DIR}/web-packages)
add_test(NAME web_install COMMAND ${CMAKE_SOURCE_DIR}/tests/web/install.sh ${webPackages})
set_tests_properties(web_install PROPERTIES FIXTURES_SETUP web_packages LABELS web)
foreach(webCase earthAndFrameRate questionAnsweredNo questionAnsweredYes helpInBothLanguages wireframeWhileP
        screenshotsAsDownloads f4AndBack browserLeavesFullscreen pageNarrowerThanTheWindow
        browserKeysKeptFromThePage focusLossReleasesKeys fullscreenFromTheSettings uncappedFrames noIconInThePage escapeEndsWithZero
        noTexture noTextureInSlovak emptyTexture truncatedTexture hostileTexture)
  add_test(NAME web_${webCase} COMMAND ${LUMAVETH_NODE} ${webSuite} ${CMAKE_BINARY_DIR}/site ${webCase})
  set_tests_properties(web_${webCase} PROPERTIES FIXTURES_REQUIRED web_packages LABELS web TIMEOUT 120
    ENVIRONMENT LUMAVETH_WEB_PACKAGES=${webPackages}
    PROCESSORS 2)
endforeach()
