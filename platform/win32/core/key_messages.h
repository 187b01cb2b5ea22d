// The WM_KEYDOWN / WM_KEYUP messages of keys: their lParam as Win32 gives it, and the release of
// every held key when the focus leaves a window.
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_KEY_MESSAGES_H
#define LUMAVETH_PLATFORM_WIN32_CORE_KEY_MESSAGES_H

#include <windows.h>

namespace win32::input {

// lParam of a key message: repeat count 1, the key's scan code (set 1) and extended flag, the
// context bit (Alt), the previous state and the transition bits, in 32 bits.
LPARAM KeyParam(int virtualKey, bool alt, bool previouslyDown, bool up);

// Releases every held key with a WM_KEYUP each to window. Called whenever the focus leaves a live
// window; a window being destroyed gets none, so the keys' real releases reach the next window.
void ReleaseHeldKeys(HWND window);

}  // namespace win32::input

#endif
