// Placing a fullscreen window by hand on an X server without a window manager, and telling Win32
// where a fullscreen device's window is, for the device.
#include <SDL.h>

#include "platform/win32/bridge/sdl_bridge.h"
#include "platform/win32/core/input.h"
#include "platform/win32/sdl/x11_window.h"

using win32::X11Window;
using win32::X11WindowOf;

// SDL's own idea of the window's geometry is not to be trusted here: the X window's real geometry
// decides.
bool CoverDisplayByHand(SDL_Window* window, int display, WindowGeometry* before) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return false;
    const X11Window x11 = X11WindowOf(window);
    if (x11.display == nullptr) return false;
    XSync(x11.display, False);
    Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(x11.display, x11.window, &root, &x, &y, &width, &height, &border, &depth)) return false;
    // Where the window lies on the screen (a window manager's frame may hold it: x and y are
    // then within the frame).
    int screenX = x, screenY = y;
    Window child = 0;
    XTranslateCoordinates(x11.display, x11.window, root, 0, 0, &screenX, &screenY, &child);
    if (static_cast<int>(width) == bounds.w && static_cast<int>(height) == bounds.h && screenX == bounds.x &&
        screenY == bounds.y) {
        return false;
    }
    *before = WindowGeometry{x, y, static_cast<int>(width), static_cast<int>(height)};
    XMoveResizeWindow(x11.display, x11.window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                      static_cast<unsigned>(bounds.h));
    XRaiseWindow(x11.display, x11.window);
    XSync(x11.display, False);
    SDL_PumpEvents();
    return true;
}

void PlaceWindowBack(SDL_Window* window, const WindowGeometry& geometry) {
    const X11Window x11 = X11WindowOf(window);
    if (x11.display == nullptr) return;
    XMoveResizeWindow(x11.display, x11.window, geometry.x, geometry.y, static_cast<unsigned>(geometry.width),
                      static_cast<unsigned>(geometry.height));
    XSync(x11.display, False);
}

void ReportWindowOverDisplay(SDL_Window* window, int display) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
    const HWND handle = HwndFromSdlWindow(window);
    if (handle != nullptr) win32::input::Moved(handle, bounds.x, bounds.y);
}
