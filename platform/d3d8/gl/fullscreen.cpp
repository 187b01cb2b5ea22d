#include "platform/d3d8/gl/fullscreen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace d3d8gl {

namespace {

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

X11Window X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

// With no window manager (a bare X server) SDL's fullscreen request reports success, and SDL
// believes the window covers the display, while the X window stays where and as large as it was.
// The real geometry decides; the window is then placed and sized here.
void CoverDisplay(SDL_Window* window, int display, FullscreenState* state) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
    const X11Window x11 = X11WindowOf(window);
    if (x11.display == nullptr) return;
    XSync(x11.display, False);
    Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(x11.display, x11.window, &root, &x, &y, &width, &height, &border, &depth)) return;
    if (static_cast<int>(width) == bounds.w && static_cast<int>(height) == bounds.h) return;
    state->placedByHand = true;
    state->x = x;
    state->y = y;
    state->width = static_cast<int>(width);
    state->height = static_cast<int>(height);
    XMoveResizeWindow(x11.display, x11.window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                      static_cast<unsigned>(bounds.h));
    XRaiseWindow(x11.display, x11.window);
    XSync(x11.display, False);
    SDL_PumpEvents();
}

}  // namespace

FullscreenState EnterFullscreen(SDL_Window* window, int width, int height) {
    FullscreenState state;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0) display = 0;
    SDL_DisplayMode chosen = {};
    bool found = false;
    const int modes = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < modes && !found; ++i) {
        SDL_DisplayMode mode;
        // Modes come largest and fastest first: the first of that size is the one.
        if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w == width && mode.h == height) {
            chosen = mode;
            found = true;
        }
    }
    if (found && SDL_SetWindowDisplayMode(window, &chosen) == 0 &&
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0) {
        state.realMode = true;
    } else {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    SDL_PumpEvents();
    CoverDisplay(window, display, &state);
    return state;
}

void LeaveFullscreen(SDL_Window* window, const FullscreenState& state) {
    SDL_SetWindowFullscreen(window, 0);
    if (state.placedByHand) {
        const X11Window x11 = X11WindowOf(window);
        if (x11.display != nullptr) {
            XMoveResizeWindow(x11.display, x11.window, state.x, state.y, static_cast<unsigned>(state.width),
                              static_cast<unsigned>(state.height));
            XSync(x11.display, False);
        }
    }
    SDL_PumpEvents();
}

}  // namespace d3d8gl
