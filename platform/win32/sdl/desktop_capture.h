// Reading the whole desktop (the X11 root window) for a windowed GetFrontBuffer.
#ifndef LUMAVETH_D3D8_GL_DESKTOP_CAPTURE_H
#define LUMAVETH_D3D8_GL_DESKTOP_CAPTURE_H

#include <windows.h>

struct SDL_Window;

namespace d3d8gl {

// True when the window lives on an X11 display whose root window can be read.
bool DesktopCaptureAvailable(SDL_Window* window);

// Writes the desktop as A8R8G8B8 rows, top-down, into a width x height picture; parts of the
// picture beyond the screen stay black. False when the desktop cannot be read.
bool CaptureDesktop(SDL_Window* window, int width, int height, BYTE* bits, int pitch);

}  // namespace d3d8gl

#endif
