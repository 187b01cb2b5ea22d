// Keys held and retrieved, and the cursor's position.
#include "platform/win32/core/key_state.h"

#include "platform/win32/core/process_state.h"

namespace win32::input {

// Gives access to the shared key state and records key messages as they leave the queue, apart
// from the held keys.
KeyState& Keys() { return ProcessPart<KeyState>(); }

void Retrieved(const MSG& msg) {
    if (msg.message < WM_KEYDOWN || msg.message > WM_SYSKEYUP || msg.wParam >= 256) {
        return;
    }
    // Here wParam is a character, not a virtual key: 'a' is 97, the code of VK_NUMPAD1.
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        return;
    }
    Keys().retrievedDown[msg.wParam] = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
}

bool WasDownWhenRetrieved(int virtualKey) {
    return virtualKey > 0 && virtualKey < 256 && Keys().retrievedDown[virtualKey];
}

POINT CursorPosition() { return Keys().cursor; }

}  // namespace win32::input
