// Fullscreen through SDL: the display mode of the size asked where the display has it, else the
// desktop's mode; where no window manager places the window, the SDL host places it.
#include "platform/d3d8/gl/fullscreen.h"

#include <SDL.h>

#include "platform/win32/bridge/host_bridge.h"

namespace d3d8gl {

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
    WindowGeometry before;
    if (CoverDisplayByHand(window, display, &before)) {
        state.placedByHand = true;
        state.x = before.x;
        state.y = before.y;
        state.width = before.width;
        state.height = before.height;
    }
    ReportWindowOverDisplay(window, display);
    return state;
}

void LeaveFullscreen(SDL_Window* window, const FullscreenState& state) {
    SDL_SetWindowFullscreen(window, 0);
    if (state.placedByHand) {
        PlaceWindowBack(window, WindowGeometry{state.x, state.y, state.width, state.height});
    }
    SDL_PumpEvents();
}

}  // namespace d3d8gl
