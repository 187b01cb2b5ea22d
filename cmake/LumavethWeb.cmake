# The web build: app/ and display/ unchanged over the stand-in, with the web host of the Win32
# stand-in (platform/win32/web: canvases, page events and dialogs), the OpenGL device in its
# OpenGL ES 3.0 dialect over WebGL 2, and D3DX with its browser back ends (platform/d3dx/web:
# canvas text, the browser's JPEG decoder). Included from the top-level CMakeLists.txt when the
# toolchain is emscripten's (cmake/emscripten.cmake). Everything comes from emscripten's own
# system headers and libraries: no port is fetched.
#
# The page (web/) goes into <build>/site/ with lumaveth.js, lumaveth.wasm and lumaveth.data (the
# packed data/: init.txt and Earth.JPG).
add_compile_options(-Wall -Wextra)
add_compile_definitions(LUMAVETH_GL_ES)

# The OpenGL device includes SDL's and libepoxy's headers on the desktop; in the browser the web
# host serves the part of SDL it calls (sdl_api/) and WebGL 2 stands behind libepoxy's header
# (gl_api/). FreeType, fontconfig, libjpeg and X11 have no part here: the layers' sights name them,
# so they are named here too, empty.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${CMAKE_SOURCE_DIR}/platform/win32/web/sdl_api)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_include_directories(PkgConfig::EPOXY INTERFACE ${CMAKE_SOURCE_DIR}/platform/win32/web/gl_api)
foreach(absent PkgConfig::X11 Freetype::Freetype Fontconfig::Fontconfig JPEG::JPEG)
  add_library(${absent} INTERFACE IMPORTED)
endforeach()
include(cmake/LumavethLayers.cmake)
lumaveth_sight(lumaveth_sight_win32_web FOLDERS platform/win32/web platform/win32/core platform/win32/bridge
  LIBS lumaveth_platform_api PkgConfig::SDL2)

# emcc's optimiser needs the acorn module, which Debian keeps where a node from elsewhere does not
# look.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

add_subdirectory(resources)

# The Win32 stand-in's core and the web host (with the SDL host's conversions between windows and
# their host windows, which know nothing of SDL).
file(GLOB webCoreSources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/win32/core/*.cpp)
file(GLOB webHostSources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/win32/web/*.cpp)
list(FILTER webHostSources EXCLUDE REGEX "/web_main\\.cpp$")
add_library(lumaveth_win32_core OBJECT ${webCoreSources})
target_link_libraries(lumaveth_win32_core PUBLIC lumaveth_platform_api
  PRIVATE lumaveth_sight_win32_core lumaveth_resources)
add_library(lumaveth_win32_web STATIC ${webHostSources} ${CMAKE_SOURCE_DIR}/platform/win32/sdl/sdl_window.cpp)
target_link_libraries(lumaveth_win32_web PUBLIC lumaveth_win32_core PRIVATE lumaveth_sight_win32_web)

# The OpenGL device, in its ES dialect.
file(GLOB webDeviceSources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/d3d8/gl/*.cpp)
add_library(lumaveth_d3d8_gl STATIC ${webDeviceSources})
target_link_libraries(lumaveth_d3d8_gl PUBLIC lumaveth_platform_api lumaveth_win32_web
  PRIVATE lumaveth_sight_d3d8_gl)

# D3DX: the portable core (the files of platform/d3dx itself, back ends of other platforms left
# out by name), the POSIX opening of texture files (MEMFS has regular files) and the browser's
# back ends.
file(GLOB webD3dxSources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/d3dx/*.cpp
  ${CMAKE_SOURCE_DIR}/platform/d3dx/web/*.cpp)
list(FILTER webD3dxSources EXCLUDE REGEX "_(freetype|fontconfig|libjpeg|posix|gdi|wic|win32)\\.cpp$")
file(GLOB_RECURSE webTextureFile ${CMAKE_SOURCE_DIR}/platform/d3dx/*texture_file_posix.cpp)
add_library(lumaveth_d3dx STATIC ${webD3dxSources} ${webTextureFile})
target_link_libraries(lumaveth_d3dx PUBLIC lumaveth_platform_api PRIVATE lumaveth_sight_d3dx)

add_library(lumaveth_program STATIC)
target_link_libraries(lumaveth_program PUBLIC lumaveth_platform_api PRIVATE lumaveth_sight_program)
add_subdirectory(app)
add_subdirectory(display)

# The process entry of the page: WinMain, then the runtime's end with its exit code.
add_executable(lumaveth ${CMAKE_SOURCE_DIR}/platform/win32/web/web_main.cpp)
target_link_libraries(lumaveth PRIVATE lumaveth_sight_win32_web lumaveth_program lumaveth_d3dx
  lumaveth_d3d8_gl lumaveth_win32_web)
set(lumavethSite ${CMAKE_BINARY_DIR}/site)
set_target_properties(lumaveth PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${lumavethSite} SUFFIX ".js")
file(GLOB dataFiles CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set(webPreJs ${CMAKE_SOURCE_DIR}/platform/win32/web/web_files.js)
# Win32 tells names from resource numbers (IS_INTRESOURCE) by their address: nothing lies in the
# lowest 64 KiB of a Win32 process. WebAssembly's memory starts at 0, so the program's static data
# is placed from 64 KiB on, and stack and heap lie above it.
target_link_options(lumaveth PRIVATE
  -sGLOBAL_BASE=65536
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
  -sEXIT_RUNTIME -sEXPORTED_RUNTIME_METHODS=FS
  -sENVIRONMENT=web
  --pre-js ${webPreJs}
  --preload-file ${CMAKE_SOURCE_DIR}/data@/data
  "$<$<CONFIG:Debug>:-sASSERTIONS=1>")
set_property(TARGET lumaveth APPEND PROPERTY LINK_DEPENDS ${webPreJs} ${dataFiles})

# The page of the project beside the program.
file(GLOB pageFiles CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.css
  ${CMAKE_SOURCE_DIR}/web/*.js)
set(pageOutputs)
foreach(pageFile ${pageFiles})
  get_filename_component(pageName ${pageFile} NAME)
  add_custom_command(OUTPUT ${lumavethSite}/${pageName}
    COMMAND ${CMAKE_COMMAND} -E copy ${pageFile} ${lumavethSite}/${pageName}
    DEPENDS ${pageFile} VERBATIM)
  list(APPEND pageOutputs ${lumavethSite}/${pageName})
endforeach()
add_custom_target(lumaveth_page ALL DEPENDS ${pageOutputs})

if(LUMAVETH_TESTS)
  enable_testing()
  include(${CMAKE_SOURCE_DIR}/tests/web/web_tests.cmake)
endif()
