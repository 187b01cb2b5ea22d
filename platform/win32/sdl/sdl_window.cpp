// The conversions between stand-in windows and their SDL windows.
#include "platform/win32/bridge/host_bridge.h"

#include "platform/win32/core/stand_in.h"

// A null result means either no live window was found or its hostWindow is null.
SDL_Window* HostWindowFromHwnd(HWND window) {
    win32::Window* found = win32::LiveWindowQuietly(window);
    return found != nullptr ? static_cast<SDL_Window*>(found->hostWindow) : nullptr;
}

HWND HwndFromHostWindow(SDL_Window* window) {
    // Without this check, null would match the first window whose hostWindow is null and return
    // its handle.
    if (window == nullptr) {
        return nullptr;
    }
    for (auto& found : win32::State().windows) {
        if (found->hostWindow == window) {
            return found->handle;
        }
    }
    return nullptr;
}
