// Placing a fullscreen window by hand on an X server without a window manager, and telling Win32
// where a fullscreen device's window is, for the device; a window made too large from outside put
// back within Win32's largest window.
#include <SDL.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/win32/bridge/host_bridge.h"
#include "platform/win32/core/input.h"
#include "platform/win32/core/window_limits.h"
#include "platform/win32/sdl/outside_resize.h"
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
    const HWND handle = HwndFromHostWindow(window);
    if (handle != nullptr) win32::input::Moved(handle, bounds.x, bounds.y);
}

namespace win32 {

namespace {

bool xErrorSeen = false;
int NoteXError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}

// The largest client size Win32 gives the window: the largest tracking size less its frame.
bool LargestClientSize(const Window& window, int* widest, int* tallest) {
    SDL_Rect screen = {0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &screen) != 0 || screen.w <= 0 || screen.h <= 0) return false;
    const WindowSize largest = LargestTrackingSize(screen.w, screen.h);
    const RECT frame = FrameOf(window.style, false);
    *widest =
        static_cast<int>(std::max<std::int64_t>(1, std::int64_t{largest.width} - (frame.right - frame.left)));
    *tallest = static_cast<int>(
        std::max<std::int64_t>(1, std::int64_t{largest.height} - (frame.bottom - frame.top)));
    return true;
}

// Whether a window manager runs on the window's screen: it owns the screen's WM_Sn selection
// (ICCCM), or names its check window on the root window (EWMH).
bool WindowManagerRuns(Display* display, ::Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    char selection[32];
    std::snprintf(selection, sizeof selection, "WM_S%d", XScreenNumberOfScreen(attributes.screen));
    if (XGetSelectionOwner(display, XInternAtom(display, selection, False)) != None) return true;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool named = XGetWindowProperty(display, attributes.root, check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &after, &data) == Success &&
                       items > 0;
    if (data != nullptr) XFree(data);
    return named;
}

}  // namespace

void RedirectOutsideResizes(const Window& window) {
    SDL_Window* sdl = static_cast<SDL_Window*>(window.hostWindow);
    const X11Window x11 = X11WindowOf(sdl);
    if (x11.display == nullptr) return;
    int widest = 0;
    int tallest = 0;
    if (!LargestClientSize(window, &widest, &tallest)) return;
    if (WindowManagerRuns(x11.display, x11.window)) {
        // The window manager's own resizes would be redirected too, and the program's answer to
        // each goes back to the window manager as a request of its own, for ever. It is told the
        // largest size instead (WM_NORMAL_HINTS), and limits the resizes it carries out.
        XSizeHints* hints = XAllocSizeHints();
        if (hints == nullptr) return;
        long supplied = 0;
        XGetWMNormalHints(x11.display, x11.window, hints, &supplied);
        hints->max_width = widest;
        hints->max_height = tallest;
        hints->flags |= PMaxSize;
        XSetWMNormalHints(x11.display, x11.window, hints);
        XFree(hints);
        return;
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x11.display, x11.window, &attributes)) return;
    // One client at most may ask for a window's resize requests: where another already has (an
    // error), the window is put back after such a resize instead.
    XSync(x11.display, False);
    xErrorSeen = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
    XSelectInput(x11.display, x11.window, attributes.your_event_mask | ResizeRedirectMask);
    XSync(x11.display, False);
    XSetErrorHandler(previous);
}

bool HandleOutsideResize(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != ResizeRequest) return false;
    const XResizeRequestEvent& request = message.msg.x11.event.xresizerequest;
    for (auto& window : State().windows) {
        SDL_Window* sdl = static_cast<SDL_Window*>(window->hostWindow);
        if (sdl == nullptr || X11WindowOf(sdl).window != request.window) continue;
        int widest = 0;
        int tallest = 0;
        if ((SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) ||
            !LargestClientSize(*window, &widest, &tallest)) {
            return true;
        }
        SDL_SetWindowSize(sdl, std::min(request.width, widest), std::min(request.height, tallest));
        return true;
    }
    return true;
}

void HoldToLargestWindow(const Window& window, int* width, int* height) {
    SDL_Window* sdl = static_cast<SDL_Window*>(window.hostWindow);
    int widest = 0;
    int tallest = 0;
    if (sdl == nullptr || !LargestClientSize(window, &widest, &tallest)) return;
    if (*width <= widest && *height <= tallest) return;
    *width = std::min(*width, widest);
    *height = std::min(*height, tallest);
    SDL_SetWindowSize(sdl, *width, *height);
    // The server has the window at the limited size before the next frame asks for its size.
    const X11Window x11 = X11WindowOf(sdl);
    if (x11.display != nullptr) {
        XResizeWindow(x11.display, x11.window, static_cast<unsigned>(*width), static_cast<unsigned>(*height));
        XSync(x11.display, False);
    }
}

}  // namespace win32
