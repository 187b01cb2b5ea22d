// Host input turned into Win32 window messages. Every host calls these, so the SDL host, the web
// host and the headless host give the program the same messages for the same input.
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_INPUT_H
#define LUMAVETH_PLATFORM_WIN32_CORE_INPUT_H

#include <windows.h>

#include "platform/win32/core/key_state.h"

namespace win32::input {

// A key went down or up, by virtual-key code (either Ctrl is VK_CONTROL, either Shift VK_SHIFT,
// either Alt VK_MENU). Goes to the focus window as WM_KEYDOWN / WM_KEYUP, or as WM_SYSKEYDOWN /
// WM_SYSKEYUP while Alt is held (or withAlt says so) and Ctrl is not, and for F10 and Alt itself.
// A key pressed while held is an auto-repeat: lParam bit 30 set. A release of a key that is not
// held (already released when the focus went) is dropped.
void Key(int virtualKey, bool down, bool withAlt);

// Mouse buttons (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON) at a client position, posted to window.
void Button(HWND window, int virtualKey, bool down, int clientX, int clientY);
// WM_MOUSEWHEEL to the focus window; delta in units of WHEEL_DELTA, positive away from the user.
void Wheel(int delta);
// The cursor's position is kept in key_state.h: SetCursorPosition.

// The host's window got or lost the keyboard focus. Losing it releases every held key first
// (WM_KEYUP each), so that a key let go in another window is not seen as held for ever.
void FocusGained(HWND window);
void FocusLost(HWND window);
// Minimised: held keys released, WM_ACTIVATE inactive with the minimised flag, WM_SIZE 0 x 0.
// Restored: WM_ACTIVATE active, focus, WM_SIZE with the client size.
void Minimized(HWND window);
void Restored(HWND window);
// The host changed the client area's size or screen position.
void Resized(HWND window, int clientWidth, int clientHeight);
void Moved(HWND window, int clientX, int clientY);
// The close button of the title bar: WM_CLOSE.
void CloseRequested(HWND window);

}  // namespace win32::input

#endif
