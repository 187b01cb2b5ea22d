// The message sequences Win32 sends when a window is activated, loses the focus, or is moved or
// sized; shared by the window calls and by the translation of host input.
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_WINDOW_STATE_H
#define LUMAVETH_PLATFORM_WIN32_CORE_WINDOW_STATE_H

#include <windows.h>

#include "platform/win32/core/stand_in.h"

namespace win32 {

// The Win32 layout of WINDOWPOS, which WM_WINDOWPOSCHANGED points to.
struct WindowPos {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

// Makes the window the active one (the one active before is deactivated first): WM_NCACTIVATE,
// WM_ACTIVATE with WA_ACTIVE, then the keyboard focus with WM_SETFOCUS unless it is minimised.
void Activate(HWND window);
// WM_NCACTIVATE, WM_ACTIVATE with WA_INACTIVE and the minimised flag, WM_KILLFOCUS.
void Deactivate(HWND window, HWND nextActive);
// Moves the keyboard focus: WM_KILLFOCUS to the old window, WM_SETFOCUS to the new one.
void MoveFocus(HWND window);
// WM_WINDOWPOSCHANGED with the window's rectangle; DefWindowProcA turns it into WM_MOVE and
// WM_SIZE unless flags hold SWP_NOMOVE / SWP_NOSIZE.
void SendPositionChanged(HWND window, UINT flags);
// WM_SIZE and WM_MOVE as DefWindowProcA sends them for the window's current state.
void SendSize(HWND window);
void SendMove(HWND window);

}  // namespace win32

#endif
