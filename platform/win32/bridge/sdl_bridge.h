// The one pair of conversions between a stand-in window and its SDL2 window, for the OpenGL device.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_WINDOW_H
#define LUMAVETH_PLATFORM_WIN32_SDL_WINDOW_H

#include <windows.h>

struct SDL_Window;

// The SDL window behind window, or null (headless host, no display, unknown handle). Every SDL
// window of the stand-in is created with SDL_WINDOW_OPENGL.
SDL_Window* SdlWindowFromHwnd(HWND window);
HWND HwndFromSdlWindow(SDL_Window* window);

// The OpenGL attributes every SDL window of the stand-in is made with (3.3 core, double buffered,
// RGB 888 without alpha, depth 24 with stencil 8, no multisampling); the device sets them again
// before it makes a context, and for its hidden probe window.
void SetSdlGlAttributes();

#endif
