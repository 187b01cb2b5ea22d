// Display modes of the real display, in Direct3D's terms.
#ifndef LUMAVETH_PLATFORM_D3D8_GL_DISPLAY_MODE_H
#define LUMAVETH_PLATFORM_D3D8_GL_DISPLAY_MODE_H

#include <d3d8types.h>

struct SDL_Window;

namespace d3d8gl {

// The desktop's mode of display 0; false when there is no display.
bool DesktopDisplayMode(D3DDISPLAYMODE* mode);
// The mode the window's display is in now (after a fullscreen mode change, that mode).
bool CurrentDisplayMode(SDL_Window* window, D3DDISPLAYMODE* mode);

}  // namespace d3d8gl

#endif
