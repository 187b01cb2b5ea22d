// The state of the keyboard and the mouse that the translation of host input keeps and the message
// queue reads: keys held, keys as retrieved (GetKeyState), mouse buttons, the cursor's position.
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_KEY_STATE_H
#define LUMAVETH_PLATFORM_WIN32_CORE_KEY_STATE_H

#include <windows.h>

namespace win32::input {

struct KeyState {
    bool held[256] = {};
    bool retrievedDown[256] = {};
    // Alt was used with another key since it went down: its release is then WM_KEYUP.
    bool altCombined = false;
    unsigned mouseButtons = 0;  // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON
    POINT cursor = {};
};

// A part of the process state (process_state.h).
KeyState& Keys();

// The key state as of the key messages removed from the queue so far (Win32's GetKeyState), which
// TranslateMessage reads: a Shift pressed after a key does not change that key's character.
void Retrieved(const MSG& msg);
bool WasDownWhenRetrieved(int virtualKey);

// The cursor's screen position, which every posted message carries (MSG.pt).
POINT CursorPosition();
void SetCursorPosition(int screenX, int screenY);

}  // namespace win32::input

#endif
