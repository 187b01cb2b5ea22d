# The web build with Debian's emscripten (package emscripten): the program compiled to WebAssembly
# for a browser page.
#   cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
# Debian keeps emscripten's CMake platform file under its own root; EMSCRIPTEN_ROOT overrides it.
if(NOT EMSCRIPTEN_ROOT)
  set(EMSCRIPTEN_ROOT /usr/share/emscripten)
endif()
include(${EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
