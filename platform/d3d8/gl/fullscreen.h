// Taking the display for a fullscreen device, and giving it back.
#ifndef LUMAVETH_PLATFORM_D3D8_GL_FULLSCREEN_H
#define LUMAVETH_PLATFORM_D3D8_GL_FULLSCREEN_H

struct SDL_Window;

namespace d3d8gl {

struct FullscreenState {
    bool realMode = false;  // the display went to width x height; otherwise the picture is letterboxed
    bool placedByHand = false;
    int x = 0, y = 0, width = 0, height = 0;  // the window's geometry before, when placed by hand
};

// Covers the window's display with the window: in the display mode width x height where the
// display has it, otherwise at the desktop's mode.
FullscreenState EnterFullscreen(SDL_Window* window, int width, int height);
// Gives the display its desktop mode back and the window its windowed state.
void LeaveFullscreen(SDL_Window* window, const FullscreenState& state);

}  // namespace d3d8gl

#endif
