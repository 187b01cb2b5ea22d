# What the web build has of its own. The program and the stand-in's layers come from the same
# targets as on Linux (the top-level CMakeLists.txt with cmake/emscripten.cmake as the toolchain):
# the web host of the Win32 stand-in (platform/win32/web), the OpenGL device in its OpenGL ES 3.0
# dialect over WebGL 2, D3DX with its browser back ends (platform/d3dx/web). Everything comes from
# emscripten's own system headers and libraries: no port is fetched.
#
# Included where the desktop looks for its libraries; lumaveth_web_page() at the end makes the page
# (web/) in <build>/site/ with lumaveth.js, lumaveth.wasm and lumaveth.data (the packed data/:
# init.txt and Earth.JPG), the icons, the service worker, the zip lumaveth-web-<version>.zip of
# those files, and its suite.

# The OpenGL device and the hosts include SDL's and libepoxy's headers on the desktop
# (lumaveth_window_api and lumaveth_gl_api there are SDL2 and libepoxy). In the browser they are the
# web build's own headers under the same names: the web host serves the part of SDL's window calls
# the device makes (window_api/SDL.h), and WebGL 2 stands behind libepoxy's header (gl_api/).
add_library(lumaveth_window_api INTERFACE)
target_include_directories(lumaveth_window_api INTERFACE ${CMAKE_SOURCE_DIR}/platform/win32/web/window_api)
add_library(lumaveth_gl_api INTERFACE)
target_include_directories(lumaveth_gl_api INTERFACE ${CMAKE_SOURCE_DIR}/platform/win32/web/gl_api)

# emcc's optimiser needs the acorn module, which Debian keeps where a node from elsewhere does not
# look.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# The page is downloaded before it draws: its code is optimised for size and across the layers at
# link time (the program's few per-frame calls are not what a frame of the page waits for).
add_compile_options($<$<CONFIG:Release>:-Oz> -flto)
add_link_options($<$<CONFIG:Release>:-Oz> -flto)
# Copies and fills as WebAssembly's own memory.copy and memory.fill (every browser with WebGL 2 has
# them): the texture's megabytes are copied at the speed of the browser's memmove, not byte loops.
add_compile_options(-mbulk-memory)
add_link_options(-mbulk-memory)
# The program and the stand-in throw nothing; without exceptions the C++ library stops the page on
# what it would throw (an allocation that fails outside the nothrow paths), as an uncaught throw
# stops it with them, and its code for throwing is left out. Nothing asks for a type at run time
# (no dynamic_cast, no typeid): no type information either.
add_compile_options(-fno-exceptions -fno-rtti)

# ASYNCIFY lets the program's own loop wait for the browser: its state is saved and restored through
# every function on the stack while it waits. Those are the only functions instrumented: the paths
# from main to each wait (the frame's yield, the idle wait, the page's dialogs, the browser's JPEG
# decoder). Left to itself ASYNCIFY instruments every function that makes a call through a pointer
# or a virtual function, nearly all of the program and a third of its size. A function on such a
# path that is missing here breaks that wait (the suite's frames, boxes and textures show it); a
# name no longer in the code after inlining is reported by the link ("non-matching pattern") and
# does no harm. The "*" after a name takes in the copies the optimiser makes (".1").
set(lumavethAsyncifyPath
  # The loop: main (and the C runtime's entry of it), WinMain, the display it builds again on F4.
  "main" "__original_main" "WinMain*" "(anonymous namespace)::CreateDisplayFromSettings(*)*"
  # PeekMessageA with nothing queued: the web host's idle wait.
  "PeekMessageA*" "win32::(anonymous namespace)::Idle(*)*" "win32::web::YieldWhileIdle(*)*"
  # The frame: Present, the swap and the yield.
  "Scene::Render(*)*" "d3d8gl::GlDevice::Present(*)*" "non-virtual thunk to d3d8gl::GlDevice::Present(*)*"
  "SDL_GL_SwapWindow*" "win32::web::YieldAfterFrame(*)*"
  # Message boxes: the program's and the page's dialog.
  "ShowMessage(*)*" "MessageBoxA*" "win32::ShowPageMessageBox(*)*"
  "CreateDisplay(*)*" "DestroyDisplay(*)*" "(anonymous namespace)::Fail(*)*" "Scene::Scene(*)*"
  # The texture: the file read and decoded by the browser.
  "D3DXCreateTextureFromFile*" "d3dx::LoadTextureFromMemory(*)*" "d3dx::DecodeJpeg(*)*"
  "d3dx::(anonymous namespace)::BrowserSource::ReadPixels(*)*"
)
string(REPLACE ";" "\n" lumavethAsyncifyLines "${lumavethAsyncifyPath}")
set(lumavethAsyncifyList ${CMAKE_BINARY_DIR}/asyncify_path.txt)
file(CONFIGURE OUTPUT ${lumavethAsyncifyList} CONTENT "${lumavethAsyncifyLines}")

# A macro, not a function: enable_testing() of the web suite counts only in the directory's own
# scope.
macro(lumaveth_web_page)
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
    -sASYNCIFY_ONLY=@${lumavethAsyncifyList}
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sEXIT_RUNTIME -sEXPORTED_RUNTIME_METHODS=FS
    # The smaller of emscripten's two allocators: the program allocates little, and nothing per
    # frame.
    -sMALLOC=emmalloc
    # The web host enables no WebGL extension and the device asks for none: the runtime's code that
    # enables and names them is left out.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0
    -sGL_EMULATE_GLES_VERSION_STRING_FORMAT=0
    # What a page may set on Module before lumaveth.js (web/lumaveth-page.js and whoever embeds it).
    -sINCOMING_MODULE_JS_API=print,printErr,preRun,postRun,onRuntimeInitialized,instantiateWasm,onExit,onAbort,locateFile
    # Every browser the page runs in (WebGL 2) decodes text with TextDecoder.
    -sTEXTDECODER=2
    -sENVIRONMENT=web
    --pre-js ${webPreJs}
    --preload-file ${CMAKE_SOURCE_DIR}/data@/data
    "$<$<CONFIG:Debug>:-sASSERTIONS=1>")
  set_property(TARGET lumaveth APPEND PROPERTY LINK_DEPENDS ${webPreJs} ${dataFiles} ${lumavethAsyncifyList})
  # emscripten shortens the names of lumaveth.js only with the Closure compiler, which Debian does
  # not have: its local names are shortened after the link with emscripten's own parser and printer
  # (a fifth of its size gzipped).
  find_program(LUMAVETH_NODE node REQUIRED)
  set(mangleScript ${CMAKE_SOURCE_DIR}/cmake/mangle_local_names.cjs)
  add_custom_command(TARGET lumaveth POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs EMSCRIPTEN_ROOT=${EMSCRIPTEN_ROOT}
      ${LUMAVETH_NODE} ${mangleScript} ${lumavethSite}/lumaveth.js ${lumavethSite}/lumaveth.js
    VERBATIM)
  set_property(TARGET lumaveth APPEND PROPERTY LINK_DEPENDS ${mangleScript})

  # The page of the project beside the program.
  file(GLOB pageFiles CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.css
    ${CMAKE_SOURCE_DIR}/web/*.js ${CMAKE_SOURCE_DIR}/web/*.webmanifest)
  set(pageOutputs)
  set(siteFiles lumaveth.js lumaveth.wasm lumaveth.data)
  foreach(pageFile ${pageFiles})
    get_filename_component(pageName ${pageFile} NAME)
    add_custom_command(OUTPUT ${lumavethSite}/${pageName}
      COMMAND ${CMAKE_COMMAND} -E copy ${pageFile} ${lumavethSite}/${pageName}
      DEPENDS ${pageFile} VERBATIM)
    list(APPEND pageOutputs ${lumavethSite}/${pageName})
    list(APPEND siteFiles ${pageName})
  endforeach()

  # The program's icon for the tab and the manifest: the desktop's, drawn by resources/make_icon.py
  # at the sizes of the desktop's icon theme.
  find_program(LUMAVETH_PYTHON python3 REQUIRED)
  set(iconOutputs)
  foreach(size 16 32 48 64 128 256)
    list(APPEND iconOutputs ${lumavethSite}/icons/${size}x${size}/lumaveth.png)
    list(APPEND siteFiles icons/${size}x${size}/lumaveth.png)
  endforeach()
  add_custom_command(OUTPUT ${iconOutputs}
    COMMAND ${LUMAVETH_PYTHON} ${CMAKE_SOURCE_DIR}/resources/make_icon.py --png ${lumavethSite}/icons lumaveth
    DEPENDS ${CMAKE_SOURCE_DIR}/resources/make_icon.py VERBATIM)

  # The service worker, with the list of the files above and a cache name of this build.
  file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/LumavethInstall.cmake versionLine REGEX "^set\\(LUMAVETH_VERSION ")
  if(NOT versionLine MATCHES "LUMAVETH_VERSION ([0-9]+\\.[0-9]+\\.[0-9]+)\\)")
    message(FATAL_ERROR "no LUMAVETH_VERSION x.y.z in cmake/LumavethInstall.cmake")
  endif()
  set(LUMAVETH_VERSION ${CMAKE_MATCH_1})
  list(JOIN siteFiles "," siteFileList)
  set(workerTemplate ${CMAKE_SOURCE_DIR}/web/lumaveth-worker.js.in)
  set(workerScript ${CMAKE_SOURCE_DIR}/cmake/LumavethWebWorker.cmake)
  add_custom_command(OUTPUT ${lumavethSite}/lumaveth-worker.js
    COMMAND ${CMAKE_COMMAND} -DSITE=${lumavethSite} -DVERSION=${LUMAVETH_VERSION} -DTEMPLATE=${workerTemplate}
      -DFILES=${siteFileList} -P ${workerScript}
    DEPENDS lumaveth ${pageOutputs} ${iconOutputs} ${workerTemplate} ${workerScript} VERBATIM)
  add_custom_target(lumaveth_page ALL DEPENDS ${pageOutputs} ${iconOutputs} ${lumavethSite}/lumaveth-worker.js)

  # What a web site needs of it, to unpack into any folder of any static server.
  set(LUMAVETH_WEB_ZIP ${CMAKE_BINARY_DIR}/lumaveth-web-${LUMAVETH_VERSION}.zip)
  add_custom_command(OUTPUT ${LUMAVETH_WEB_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${LUMAVETH_WEB_ZIP}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${LUMAVETH_WEB_ZIP} --format=zip -- ${siteFiles} lumaveth-worker.js
    WORKING_DIRECTORY ${lumavethSite}
    DEPENDS lumaveth ${pageOutputs} ${iconOutputs} ${lumavethSite}/lumaveth-worker.js VERBATIM)
  add_custom_target(lumaveth_web_zip ALL DEPENDS ${LUMAVETH_WEB_ZIP})

  if(LUMAVETH_TESTS)
    enable_testing()
    include(${CMAKE_SOURCE_DIR}/tests/web/web_tests.cmake)
  endif()
endmacro()
