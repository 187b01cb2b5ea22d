# The layers of Lumaveth and the seams between them, as what each one's sources may include.
#
# lumaveth_sight(NAME FOLDERS folders... [LIBS libs...])
# An INTERFACE target for the sources of one layer: its include directory is a folder of the build
# tree that holds links to the named folders of the source tree and nothing else, so that a layer
# keeps spelling its includes from the repository root ("platform/d3dx/font_glyphs.h") while a
# header of any folder it was not given does not compile. LIBS are the libraries whose headers the
# layer uses (at least the stand-in's declarations).
function(lumaveth_sight name)
  cmake_parse_arguments(S "" "" "FOLDERS;LIBS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/sights/${name})
  foreach(folder ${S_FOLDERS})
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "${name}: no folder ${folder}")
    endif()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    # A link of an earlier configuration is replaced; file(REMOVE) unlinks it, never its target.
    if(IS_SYMLINK ${root}/${folder})
      file(REMOVE ${root}/${folder})
    endif()
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${root})
  target_link_libraries(${name} INTERFACE ${S_LIBS})
endfunction()

# The Win32, Direct3D 8 and D3DX declarations the layers compile against, included as <windows.h>,
# <d3d8.h>...: the stand-in's on Linux; on Windows the real platform's, and from the stand-in's folder
# only the D3DX declarations, which are the project's own (MinGW-w64 has no d3dx8.h).
add_library(lumaveth_platform_api INTERFACE)
if(WIN32)
  set(lumavethD3dxInclude ${CMAKE_BINARY_DIR}/d3dx_include)
  configure_file(${CMAKE_SOURCE_DIR}/platform/include/d3dx8.h ${lumavethD3dxInclude}/d3dx8.h COPYONLY)
  target_include_directories(lumaveth_platform_api INTERFACE ${lumavethD3dxInclude})
else()
  target_include_directories(lumaveth_platform_api INTERFACE ${CMAKE_SOURCE_DIR}/platform/include)
endif()

# The program sees the platform's declarations and its own two folders, which share its
# process-wide state; never the stand-in behind the declarations.
lumaveth_sight(lumaveth_sight_program FOLDERS app display LIBS lumaveth_platform_api)
# D3DX is written against the Direct3D 8 interface: its own folder (the portable core and the back
# ends' folders under it) and the declarations; platform/d3dx/CMakeLists.txt adds the libraries of
# the back end it builds.
lumaveth_sight(lumaveth_sight_d3dx FOLDERS platform/d3dx platform/com LIBS lumaveth_platform_api)
lumaveth_sight(lumaveth_sight_d3d8_fake FOLDERS platform/d3d8/fake platform/com LIBS lumaveth_platform_api)

# The stand-in's own layers, which the Windows build does not build.
if(NOT WIN32)
  # The OpenGL device knows the host only through the bridge.
  lumaveth_sight(lumaveth_sight_d3d8_gl FOLDERS platform/d3d8/gl platform/com platform/win32/bridge
    LIBS lumaveth_platform_api lumaveth_window_api lumaveth_gl_api)
  # The Win32 core: no SDL, no host of its own; the host table is its seam.
  lumaveth_sight(lumaveth_sight_win32_core FOLDERS platform/win32/core resources LIBS lumaveth_platform_api)
  lumaveth_sight(lumaveth_sight_resources FOLDERS resources LIBS lumaveth_platform_api)
  # The hosts: in the browser the web host, built against the part of SDL that it serves itself
  # (lumaveth_window_api of cmake/LumavethWeb.cmake); on the desktop the SDL and headless hosts. The
  # web host's sight is made on the desktop too, where the structure checks probe its seams.
  lumaveth_sight(lumaveth_sight_win32_web FOLDERS platform/win32/web platform/win32/core platform/win32/bridge
    LIBS lumaveth_platform_api lumaveth_window_api)
  if(NOT EMSCRIPTEN)
    lumaveth_sight(lumaveth_sight_win32_sdl FOLDERS platform/win32/sdl platform/win32/core platform/win32/bridge
      LIBS lumaveth_platform_api lumaveth_window_api PkgConfig::X11 PkgConfig::XEXT)
    lumaveth_sight(lumaveth_sight_win32_headless FOLDERS platform/win32/headless platform/win32/core
      LIBS lumaveth_platform_api)
  endif()
endif()

# Tests and benchmarks look at every part: the whole tree from its root, with the declarations.
add_library(lumaveth_headers INTERFACE)
target_include_directories(lumaveth_headers INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(lumaveth_headers INTERFACE lumaveth_platform_api)
