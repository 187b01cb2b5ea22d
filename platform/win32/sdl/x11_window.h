// The X11 display and window behind an SDL window, for the host's X11-only work (placing a
// fullscreen window by hand, reading the desktop or a window's pixels).
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_X11_WINDOW_H
#define LUMAVETH_PLATFORM_WIN32_SDL_X11_WINDOW_H

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace win32 {

struct X11Window {
    Display* display = nullptr;  // null when the window is not on X11
    ::Window window = 0;         // the X11 window (win32::Window is the stand-in's own record)
};

inline X11Window X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {};
    return {info.info.x11.display, info.info.x11.window};
}

}  // namespace win32

#endif
