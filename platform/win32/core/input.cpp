// Translation of host input into window messages, shared by the hosts.
#include "platform/win32/core/input.h"

#include "platform/win32/core/message_queue.h"
#include "platform/win32/core/stand_in.h"
#include "platform/win32/core/window_limits.h"
#include "platform/win32/core/window_state.h"

namespace win32::input {

namespace {

struct InputState {
    bool held[256] = {};
    bool retrievedDown[256] = {};
    // Alt was used with another key since it went down: its release is then WM_KEYUP.
    bool altCombined = false;
    unsigned mouseButtons = 0;  // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON
    POINT cursor = {};
};

InputState& Input() {
    static InputState input;
    return input;
}

constexpr LPARAM contextBit = LPARAM{1} << 29;
constexpr LPARAM previousStateBit = LPARAM{1} << 30;
constexpr LPARAM transitionBit = LPARAM{1} << 31;
constexpr LPARAM extendedBit = LPARAM{1} << 24;

// Scan code (set 1) of a virtual key, with 0x100 for the extended keys.
int ScanCodeOf(int virtualKey) {
    static const char letters[] =
        "\x1e\x30\x2e\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32\x31\x18\x19\x10\x13\x1f"
        "\x14\x16\x2f\x11\x2d\x15\x2c";
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return letters[virtualKey - 'A'];
    }
    if (virtualKey >= '1' && virtualKey <= '9') {
        return virtualKey - '1' + 0x02;
    }
    if (virtualKey >= VK_F1 && virtualKey <= VK_F10) {
        return virtualKey - VK_F1 + 0x3B;
    }
    switch (virtualKey) {
        case '0':
            return 0x0B;
        case VK_F11:
            return 0x57;
        case VK_F12:
            return 0x58;
        case VK_ESCAPE:
            return 0x01;
        case VK_BACK:
            return 0x0E;
        case VK_TAB:
            return 0x0F;
        case VK_RETURN:
            return 0x1C;
        case VK_CONTROL:
            return 0x1D;
        case VK_SHIFT:
            return 0x2A;
        case VK_MENU:
            return 0x38;
        case VK_SPACE:
            return 0x39;
        case VK_HOME:
            return 0x147;
        case VK_UP:
            return 0x148;
        case VK_PRIOR:
            return 0x149;
        case VK_LEFT:
            return 0x14B;
        case VK_RIGHT:
            return 0x14D;
        case VK_END:
            return 0x14F;
        case VK_DOWN:
            return 0x150;
        case VK_NEXT:
            return 0x151;
        case VK_INSERT:
            return 0x152;
        case VK_DELETE:
            return 0x153;
        default:
            return 0;
    }
}

LPARAM KeyParam(int virtualKey, bool alt, bool previouslyDown, bool up) {
    int scan = ScanCodeOf(virtualKey);
    LPARAM lParam = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    if (scan & 0x100) {
        lParam |= extendedBit;
    }
    if (alt) {
        lParam |= contextBit;
    }
    if (previouslyDown) {
        lParam |= previousStateBit;
    }
    if (up) {
        lParam |= transitionBit;
    }
    // lParam is a 32-bit value in Win32; keep it so on a 64-bit LPARAM.
    return static_cast<LPARAM>(static_cast<DWORD>(lParam));
}

WPARAM MouseKeys() {
    InputState& input = Input();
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

void ReleaseHeldKeys(HWND window) {
    InputState& input = Input();
    for (int key = 1; key < 256; ++key) {
        if (input.held[key]) {
            input.held[key] = false;
            Post(window, WM_KEYUP, static_cast<WPARAM>(key), KeyParam(key, false, true, true));
        }
    }
    input.altCombined = false;
}

void Key(int virtualKey, bool down, bool withAlt) {
    if (virtualKey <= 0 || virtualKey >= 256) {
        return;
    }
    InputState& input = Input();
    HWND target = State().focusWindow;
    bool ctrl = input.held[VK_CONTROL] && virtualKey != VK_CONTROL;
    bool alt = withAlt || input.held[VK_MENU] || virtualKey == VK_MENU;
    UINT message = 0;
    LPARAM lParam = 0;
    if (down) {
        bool repeat = input.held[virtualKey];
        input.held[virtualKey] = true;
        if (virtualKey == VK_MENU) {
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
            alt = withAlt;
            input.altCombined = false;
        } else {
            system = !ctrl && (alt || virtualKey == VK_F10);
        }
        message = system ? WM_SYSKEYUP : WM_KEYUP;
        lParam = KeyParam(virtualKey, alt, true, true);
    }
    if (target != nullptr) {
        Post(target, message, static_cast<WPARAM>(virtualKey), lParam);
    }
}

bool IsHeld(int virtualKey) { return virtualKey > 0 && virtualKey < 256 && Input().held[virtualKey]; }

void Retrieved(const MSG& msg) {
    if (msg.message < WM_KEYDOWN || msg.message > WM_SYSKEYUP || msg.wParam >= 256) {
        return;
    }
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        return;
    }
    Input().retrievedDown[msg.wParam] = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
}

bool WasDownWhenRetrieved(int virtualKey) {
    return virtualKey > 0 && virtualKey < 256 && Input().retrievedDown[virtualKey];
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
    InputState& input = Input();
    if (down) {
        input.mouseButtons |= flag;
    } else {
        input.mouseButtons &= ~flag;
    }
    if (FindWindowQuietly(window) != nullptr) {
        Post(window, message, MouseKeys(), MAKELPARAM(clientX, clientY));
    }
}

void Wheel(int delta) {
    HWND target = State().focusWindow;
    if (target == nullptr || delta == 0) {
        return;
    }
    POINT cursor = Input().cursor;
    Post(target, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(), static_cast<WORD>(static_cast<short>(delta))),
         MAKELPARAM(cursor.x, cursor.y));
}

POINT CursorPosition() { return Input().cursor; }

void SetCursorPosition(int screenX, int screenY) { Input().cursor = POINT{screenX, screenY}; }

void FocusGained(HWND window) {
    Window* found = FindWindowQuietly(window);
    if (found == nullptr || IsMinimized(*found)) {
        return;
    }
    Activate(window);
}

void FocusLost(HWND window) {
    StandIn& state = State();
    if (FindWindowQuietly(window) == nullptr ||
        (state.focusWindow != window && state.activeWindow != window)) {
        return;
    }
    Deactivate(window, nullptr);
}

void Minimized(HWND handle) {
    Window* window = FindWindowQuietly(handle);
    if (window == nullptr || IsMinimized(*window)) {
        return;
    }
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
    Window* window = FindWindowQuietly(handle);
    if (window == nullptr || !IsMinimized(*window)) {
        return;
    }
    window->style &= ~static_cast<DWORD>(WS_MINIMIZE);
    Activate(handle);
    SendPositionChanged(handle, SWP_NOMOVE | SWP_NOZORDER);
}

void Resized(HWND handle, int clientWidth, int clientHeight) {
    Window* window = FindWindowQuietly(handle);
    if (window == nullptr || IsMinimized(*window) || clientWidth < 0 || clientHeight < 0) {
        return;
    }
    if (ClientWidth(*window) == clientWidth && ClientHeight(*window) == clientHeight) {
        return;
    }
    RECT frame = FrameOf(window->style, false);
    window->rect.right = SaturatedAdd(window->rect.left, SaturatedAdd(clientWidth, frame.right - frame.left));
    window->rect.bottom =
        SaturatedAdd(window->rect.top, SaturatedAdd(clientHeight, frame.bottom - frame.top));
    SendPositionChanged(handle, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Moved(HWND handle, int clientX, int clientY) {
    Window* window = FindWindowQuietly(handle);
    if (window == nullptr || IsMinimized(*window)) {
        return;
    }
    POINT origin = ClientOrigin(*window);
    if (origin.x == clientX && origin.y == clientY) {
        return;
    }
    LONG dx = clientX - origin.x;
    LONG dy = clientY - origin.y;
    window->rect.left += dx;
    window->rect.right += dx;
    window->rect.top += dy;
    window->rect.bottom += dy;
    SendPositionChanged(handle, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CloseRequested(HWND window) {
    if (FindWindowQuietly(window) != nullptr) {
        Send(window, WM_CLOSE, 0, 0);
    }
}

void Reset() { Input() = InputState{}; }

}  // namespace win32::input
