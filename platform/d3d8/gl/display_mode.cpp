/*
 * Reads the desktop's or a window's display mode from SDL and hands both through one conversion to
 * Direct3D's structure. Either query returns false without touching the caller's mode when SDL
 * video is not running or SDL reports an error.
 */
#include "platform/d3d8/gl/display_mode.h"

#include <SDL.h>

#include "platform/d3d8/gl/conversions.h"

namespace d3d8gl {

namespace {

void ToDirect3D(const SDL_DisplayMode& sdl, D3DDISPLAYMODE* mode) {
    mode->Width = static_cast<UINT>(sdl.w);
    mode->Height = static_cast<UINT>(sdl.h);
    mode->RefreshRate = static_cast<UINT>(sdl.refresh_rate);
    mode->Format = DisplayFormatForBits(static_cast<int>(SDL_BITSPERPIXEL(sdl.format)));
}

}  // namespace

bool DesktopDisplayMode(D3DDISPLAYMODE* mode) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    SDL_DisplayMode sdl;
    if (SDL_GetDesktopDisplayMode(0, &sdl) != 0) return false;
    ToDirect3D(sdl, mode);
    return true;
}

bool CurrentDisplayMode(SDL_Window* window, D3DDISPLAYMODE* mode) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    // SDL gives a negative index when it cannot tell the window's display; display 0 then answers,
    // as for a null window.
    if (display < 0) display = 0;
    SDL_DisplayMode sdl;
    if (SDL_GetCurrentDisplayMode(display, &sdl) != 0) return false;
    ToDirect3D(sdl, mode);
    return true;
}

}  // namespace d3d8gl
