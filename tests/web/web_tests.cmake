# The web suite: the page of this build served on 127.0.0.1 and driven in headless Chromium
# (Debian's chromium) by tests/web/suite.mjs, one CTest test per case, each with a browser of its
# own. tests/web/install.sh installs puppeteer-core first (npm, pinned by package-lock.json) into
# the build's web-packages folder.
find_program(LUMAVETH_NODE node REQUIRED)
set(webSuite ${CMAKE_SOURCE_DIR}/tests/web/suite.mjs)
set(webPackages ${CMAKE_BINARY_DIR}/web-packages)
add_test(NAME web_install COMMAND ${CMAKE_SOURCE_DIR}/tests/web/install.sh ${webPackages})
set_tests_properties(web_install PROPERTIES FIXTURES_SETUP web_packages LABELS web)

# The page's server against malformed and hostile requests.
add_test(NAME web_server COMMAND ${LUMAVETH_NODE} --test ${CMAKE_SOURCE_DIR}/tests/web/server_test.mjs)
set_tests_properties(web_server PROPERTIES LABELS web TIMEOUT 60)

# The desktop's glyphs, for the page's to be held against (web_glyphsAsOnTheDesktop): the FreeType
# back end of D3DX and tests/web/glyph_dump.cpp compiled for this machine with its own compiler.
find_program(LUMAVETH_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
find_program(LUMAVETH_PKG_CONFIG pkg-config REQUIRED)
execute_process(COMMAND ${LUMAVETH_PKG_CONFIG} --cflags --libs freetype2 fontconfig
  OUTPUT_VARIABLE glyphDumpFlags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(glyphDumpFlags UNIX_COMMAND "${glyphDumpFlags}")
set(glyphDumpSources ${CMAKE_SOURCE_DIR}/tests/web/glyph_dump.cpp
  ${CMAKE_SOURCE_DIR}/platform/d3dx/linux/font_glyphs_freetype.cpp
  ${CMAKE_SOURCE_DIR}/platform/d3dx/linux/font_face_lookup_fontconfig.cpp
  ${CMAKE_SOURCE_DIR}/platform/d3dx/font_charset.cpp)
set(glyphDump ${CMAKE_BINARY_DIR}/glyph_dump)
add_custom_command(OUTPUT ${glyphDump}
  COMMAND ${LUMAVETH_HOST_CXX} -std=c++20 -O1 -Wall -Wextra -Werror -I${CMAKE_SOURCE_DIR}
    -I${CMAKE_SOURCE_DIR}/platform/include ${glyphDumpSources} ${glyphDumpFlags} -o ${glyphDump}
  DEPENDS ${glyphDumpSources} COMMENT "Building the desktop's glyph dumper for this machine" VERBATIM)
add_custom_target(lumaveth_glyph_dump ALL DEPENDS ${glyphDump})
add_test(NAME web_glyph_comparison COMMAND ${LUMAVETH_NODE} --test ${CMAKE_SOURCE_DIR}/tests/web/glyphs_test.mjs)
set_tests_properties(web_glyph_comparison PROPERTIES LABELS web ENVIRONMENT LUMAVETH_GLYPH_DUMP=${glyphDump})

foreach(webCase earthAndFrameRate earthWithoutVideoFrames earthTexelsByEveryPath questionAnsweredNo questionAnsweredYes helpInBothLanguages glyphsAsOnTheDesktop wireframeWhileP
        screenshotsAsDownloads screenshotsHeldForSeconds f4AndBack browserLeavesFullscreen pageNarrowerThanTheWindow pageWidensAgain
        browserKeysKeptFromThePage focusLossReleasesKeys fullscreenFromTheSettings uncappedFrames noIconInThePage escapeEndsWithZero
        escapeTappedEndsWithZero f12TappedWritesOneShot
        noTexture noTextureInSlovak emptyTexture truncatedTexture hostileTexture
        phoneControls phoneLandscapeTouch settingsFromTheAddress offlineAndNewBuild zipInASubFolder
        cutTextureWithEndMarker manyScansTexture textureStorageLost cameraTextureWide cameraTextureSquare)
  add_test(NAME web_${webCase} COMMAND ${LUMAVETH_NODE} ${webSuite} ${CMAKE_BINARY_DIR}/site ${webCase})
  set_tests_properties(web_${webCase} PROPERTIES FIXTURES_REQUIRED web_packages LABELS web TIMEOUT 120
    ENVIRONMENT "LUMAVETH_WEB_PACKAGES=${webPackages};LUMAVETH_GLYPH_DUMP=${glyphDump};LUMAVETH_VERSION=${LUMAVETH_VERSION};LUMAVETH_WEB_ZIP=${LUMAVETH_WEB_ZIP};LUMAVETH_CMAKE=${CMAKE_COMMAND};LUMAVETH_WEB_FILES=${siteFileList}"
    PROCESSORS 2)
endforeach()
