// Showing and hiding a window as ShowWindow does it.
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_WINDOW_SHOW_H
#define LUMAVETH_PLATFORM_WIN32_CORE_WINDOW_SHOW_H

#include <windows.h>

namespace win32 {

// A hidden window becomes visible: WM_SHOWWINDOW, the host's window shown, WM_WINDOWPOSCHANGED;
// then activated (with the focus) when activate is set.
void ShowHidden(HWND window, bool activate);

}  // namespace win32

#endif
