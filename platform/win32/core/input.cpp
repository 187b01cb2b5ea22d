// Translation of host input into window messages, shared by the hosts.
#include "platform/win32/core/input.h"

#include "platform/win32/core/key_messages.h"
#include "platform/win32/core/key_state.h"
#include "platform/win32/core/message_queue.h"
#include "platform/win32/core/saturating.h"
#include "platform/win32/core/stand_in.h"
#include "platform/win32/core/window_state.h"

namespace win32::input {

namespace {

// Builds the key-state word of a mouse message. The mouseButtons mask already holds MK_* bits, so
// only Shift and Control are added, from the keys held now and not as last retrieved. Left button
// with Shift gives 0x0001 | 0x0004 = 0x0005.
WPARAM MouseKeys() {
    KeyState& input = Keys();
    WPARAM keys = input.mouseButtons;
    if (input.held[VK_SHIFT]) {
        keys |= MK_SHIFT;
    }
    if (input.held[VK_CONTROL]) {
        keys |= MK_CONTROL;
    }
    return keys;
}

}  // namespace

void Key(int virtualKey, bool down, bool withAlt) {
    // The code indexes the 256-entry held table, so anything outside 1 to 255 is dropped before it
    // is touched.
    if (virtualKey <= 0 || virtualKey >= 256) {
        return;
    }
    KeyState& input = Keys();
    HWND target = State().focusWindow;
    // Control does not count as a modifier of itself, so pressing or repeating it while Alt is
    // held still gives a system message.
    bool ctrl = input.held[VK_CONTROL] && virtualKey != VK_CONTROL;
    bool alt = withAlt || input.held[VK_MENU] || virtualKey == VK_MENU;
    UINT message = 0;
    LPARAM lParam = 0;
    if (down) {
        // Must be read before the flag is set on the next line, or every press would look like an
        // auto-repeat.
        bool repeat = input.held[virtualKey];
        input.held[virtualKey] = true;
        if (virtualKey == VK_MENU) {
            // Only the first press of Alt starts a new combination. An auto-repeat of Alt must not
            // forget that another key was used since.
            if (!repeat) {
                input.altCombined = false;
            }
        } else if (input.held[VK_MENU]) {
            input.altCombined = true;
        }
        bool system = !ctrl && (alt || virtualKey == VK_F10);
        message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
        lParam = KeyParam(virtualKey, alt, repeat, false);
    } else {
        if (!input.held[virtualKey]) {
            return;
        }
        input.held[virtualKey] = false;
        bool system;
        if (virtualKey == VK_MENU) {
            // Alt alone gives WM_SYSKEYUP; after Alt+another key its release is a plain WM_KEYUP.
            system = !ctrl && (withAlt || !input.altCombined);
            // The initial value of alt is true for Alt itself, so the context bit of its release
            // is taken from the host instead. Alt down, X down, X up, Alt up with withAlt false
            // ends here with altCombined set, giving WM_KEYUP with the bit clear.
            alt = withAlt;
            input.altCombined = false;
        } else {
            system = !ctrl && (alt || virtualKey == VK_F10);
        }
        message = system ? WM_SYSKEYUP : WM_KEYUP;
        lParam = KeyParam(virtualKey, alt, true, true);
    }
    // The held table is already updated by now, so it stays right even when no window has the
    // focus and no message is posted.
    if (target != nullptr) {
        Post(target, message, static_cast<WPARAM>(virtualKey), lParam);
    }
}

void Button(HWND window, int virtualKey, bool down, int clientX, int clientY) {
    UINT message = 0;
    unsigned flag = 0;
    switch (virtualKey) {
        case VK_LBUTTON:
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            flag = MK_LBUTTON;
            break;
        case VK_RBUTTON:
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            flag = MK_RBUTTON;
            break;
        case VK_MBUTTON:
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            flag = MK_MBUTTON;
            break;
        default:
            return;
    }
    KeyState& input = Keys();
    // The mask changes before MouseKeys reads it: a press reports its own button as down, a
    // release no longer does. It also changes when the window is gone, so a later message does not
    // report a button that was let go.
    if (down) {
        input.mouseButtons |= flag;
    } else {
        input.mouseButtons &= ~flag;
    }
    if (LiveWindowQuietly(window) != nullptr) {
        Post(window, message, MouseKeys(), MAKELPARAM(clientX, clientY));
    }
}

void Wheel(int delta) {
    HWND target = State().focusWindow;
    if (target == nullptr || delta == 0) {
        return;
    }
    POINT cursor = Keys().cursor;
    // The high word carries the signed delta, so -120 travels as 0xFF88. The position is in screen
    // coordinates, unlike the client position Button posts.
    Post(target, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(), static_cast<WORD>(static_cast<short>(delta))),
         MAKELPARAM(cursor.x, cursor.y));
}

void SetCursorPosition(int screenX, int screenY) { Keys().cursor = POINT{screenX, screenY}; }

void FocusGained(HWND window) {
    Window* found = LiveWindowQuietly(window);
    // A minimised window is not activated here; Restored does that once it has cleared
    // WS_MINIMIZE.
    if (found == nullptr || IsMinimized(*found)) {
        return;
    }
    Activate(window);
}

void FocusLost(HWND window) {
    StandIn& state = State();
    if (LiveWindowQuietly(window) == nullptr ||
        (state.focusWindow != window && state.activeWindow != window)) {
        return;
    }
    Deactivate(window, nullptr);
}

void Minimized(HWND handle) {
    Window* window = LiveWindowQuietly(handle);
    if (window == nullptr || IsMinimized(*window)) {
        return;
    }
    // Set before any message goes out, so that a procedure asking for the client size already gets
    // 0 x 0. The outer rectangle is left alone and serves again after Restored. A second call
    // stops at the check above.
    window->style |= WS_MINIMIZE;
    StandIn& state = State();
    if (state.activeWindow == handle || state.focusWindow == handle) {
        Deactivate(handle, nullptr);
    } else {
        // The program learns of the minimised state only from WM_ACTIVATE, so it is told even when
        // the window had already lost the activation.
        Send(handle, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);
    }
    SendPositionChanged(handle, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Restored(HWND handle) {
    Window* window = LiveWindowQuietly(handle);
    if (window == nullptr || !IsMinimized(*window)) {
        return;
    }
    // Cleared before Activate, so the procedure sees the real client size during activation.
    window->style &= ~static_cast<DWORD>(WS_MINIMIZE);
    Activate(handle);
    SendPositionChanged(handle, SWP_NOMOVE | SWP_NOZORDER);
}

void Resized(HWND handle, int clientWidth, int clientHeight) {
    Window* window = LiveWindowQuietly(handle);
    if (window == nullptr || IsMinimized(*window) || clientWidth < 0 || clientHeight < 0) {
        return;
    }
    if (ClientWidth(*window) == clientWidth && ClientHeight(*window) == clientHeight) {
        return;
    }
    // The host reports client sizes while rect is the outer rectangle, so the frame is added back.
    // With a caption and sizing border the frame is {-8, -31, 8, 8}: a client area of 800 x 600 at
    // left 100, top 50 gives right 916 and bottom 689.
    RECT frame = FrameOf(window->style, false);
    window->rect.right = SaturatedAdd(window->rect.left, SaturatedAdd(clientWidth, frame.right - frame.left));
    window->rect.bottom =
        SaturatedAdd(window->rect.top, SaturatedAdd(clientHeight, frame.bottom - frame.top));
    SendPositionChanged(handle, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Moved(HWND handle, int clientX, int clientY) {
    Window* window = LiveWindowQuietly(handle);
    if (window == nullptr || IsMinimized(*window)) {
        return;
    }
    POINT origin = ClientOrigin(*window);
    if (origin.x == clientX && origin.y == clientY) {
        return;
    }
    // Shifting all four edges by the client area's displacement keeps the size. With a sizing
    // border and left 100 the client starts at 108; a report of 208 gives dx = 100 and left 200.
    LONG dx = clientX - origin.x;
    LONG dy = clientY - origin.y;
    window->rect.left += dx;
    window->rect.right += dx;
    window->rect.top += dy;
    window->rect.bottom += dy;
    SendPositionChanged(handle, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CloseRequested(HWND window) {
    if (LiveWindowQuietly(window) != nullptr) {
        // Sent directly rather than queued, and nothing here destroys the window: its procedure
        // decides what closing means.
        Send(window, WM_CLOSE, 0, 0);
    }
}

}  // namespace win32::input
