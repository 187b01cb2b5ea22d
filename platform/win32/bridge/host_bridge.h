// The bridge between the host of the Win32 stand-in and the OpenGL device: all the device may know
// of the host. The host's window behind an HWND (an SDL_Window, which the web host serves as its
// own), the OpenGL attributes of the host's windows, the placement of a fullscreen window where no
// window manager does it, and the desktop for a windowed GetFrontBuffer (the root window of the X
// display; in the browser the page's canvases); and the start of the host's video. The SDL host
// implements it on the desktop (platform/win32/sdl/), the web host in the browser
// (platform/win32/web/web_bridge.cpp).
#ifndef LUMAVETH_PLATFORM_WIN32_BRIDGE_HOST_BRIDGE_H
#define LUMAVETH_PLATFORM_WIN32_BRIDGE_HOST_BRIDGE_H

#include <windows.h>

struct SDL_Window;

namespace win32 {
// Starts SDL's video as the host does, once: its own driver choice (never the offscreen driver
// unless asked for), and the program's handlers of SIGTERM, SIGINT and SIGHUP in place of SDL's.
// False when it cannot start (no display); the reason is on standard error.
bool StartHostVideo();
}  // namespace win32

// The SDL window behind window, or null (headless host, no display, unknown handle). Every SDL
// window of the stand-in is created with SDL_WINDOW_OPENGL.
SDL_Window* HostWindowFromHwnd(HWND window);
HWND HwndFromHostWindow(SDL_Window* window);

// The OpenGL attributes every SDL window of the stand-in is made with (3.3 core, double buffered,
// RGB 888 without alpha, depth 24, no stencil, no multisampling): the window exists before the
// device knows its depth format, so it has what D16 and D24X8 need and nothing they do not (a
// stencil would make every depth clear a masked one); a D24S8 device draws offscreen. The device
// sets them again before it makes a context, and for its hidden probe window.
void SetHostGlAttributes();

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// With no window manager (a bare X server) SDL's fullscreen request reports success, and SDL
// believes the window covers the display, while the X window stays where and as large as it was.
// When the window does not cover the bounds of display, it is moved and sized over them by hand:
// true then, with the geometry it had in *before.
bool CoverDisplayByHand(SDL_Window* window, int display, WindowGeometry* before);
// Puts a window that CoverDisplayByHand moved back where and as large as it was.
void PlaceWindowBack(SDL_Window* window, const WindowGeometry& geometry);
// Tells Win32 that a fullscreen device's window now has its client area at the display's top-left
// corner, as Direct3D 8 moves the device window there (measured under Wine: a popup made at 40, 30
// is at 0, 0 once the device exists): GetWindowRect reports it there and the window procedure gets
// the position-changed message. The size stays as the program made it, the display mode's.
void ReportWindowOverDisplay(SDL_Window* window, int display);

// True when the window lives on an X11 display whose root window can be read.
bool DesktopCaptureAvailable(SDL_Window* window);

// Writes the desktop as A8R8G8B8 rows, top-down, into a width x height picture; parts of the
// picture beyond the screen stay black. False when the desktop cannot be read.
bool CaptureDesktop(SDL_Window* window, int width, int height, BYTE* bits, int pitch);
// The same for the window's own pixels from its top-left corner, wherever it lies on the screen
// (where another window covers it, X may give that one's pixels). False when the window is not
// shown or cannot be read.
bool CaptureWindow(SDL_Window* window, int width, int height, BYTE* bits, int pitch);

#endif
