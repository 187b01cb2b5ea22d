// Activation, focus and position messages in the order Win32 sends them.
#include "platform/win32/core/window_state.h"

#include "platform/win32/core/key_messages.h"
#include "platform/win32/core/saturating.h"

namespace win32 {

namespace {

// The state goes in the low word and the minimised flag in the high one: WA_ACTIVE for a minimised
// window gives 0x00010001.
WPARAM ActivateParam(WORD state, const Window& window) {
    return MAKEWPARAM(state, IsMinimized(window) ? 1 : 0);
}

// The focus leaves the window: it hears its held keys go up, unless it is being destroyed.
void ReleaseKeysOf(HWND handle) {
    Window* window = LiveWindowQuietly(handle);
    if (window != nullptr && !window->destroying) {
        input::ReleaseHeldKeys(handle);
    }
}

}  // namespace

void Activate(HWND handle) {
    StandIn& state = State();
    Window* window = LiveWindowQuietly(handle);
    if (window == nullptr) {
        return;
    }
    if (state.activeWindow != handle) {
        HWND previous = state.activeWindow;
        if (previous != nullptr) {
            // If the previous window also had the focus, it loses it here, so MoveFocus below
            // finds no old window and sends no second WM_KILLFOCUS.
            Deactivate(previous, handle);
        }
        // Recorded before the sends, so a window procedure that activates this same window again
        // skips this block instead of repeating the messages.
        state.activeWindow = handle;
        Send(handle, WM_NCACTIVATE, TRUE, 0);
        // The procedure may have destroyed the window during the send, so the pointer is looked up
        // anew after each message.
        window = LiveWindowQuietly(handle);
        if (window == nullptr) {
            return;
        }
        Send(handle, WM_ACTIVATE, ActivateParam(WA_ACTIVE, *window), reinterpret_cast<LPARAM>(previous));
        window = LiveWindowQuietly(handle);
        if (window == nullptr) {
            return;
        }
    }
    // A handler may have activated another window meanwhile, which then keeps the focus. A window
    // that was already active gets the focus back here.
    if (!IsMinimized(*window) && state.activeWindow == handle) {
        MoveFocus(handle);
    }
}

void Deactivate(HWND handle, HWND nextActive) {
    StandIn& state = State();
    Window* window = LiveWindowQuietly(handle);
    if (window == nullptr) {
        return;
    }
    if (state.activeWindow == handle) {
        state.activeWindow = nullptr;
        Send(handle, WM_NCACTIVATE, FALSE, 0);
        window = LiveWindowQuietly(handle);
        if (window != nullptr) {
            Send(handle, WM_ACTIVATE, ActivateParam(WA_INACTIVE, *window),
                 reinterpret_cast<LPARAM>(nextActive));
        }
    }
    // Checked apart from activation, as a window can hold the focus without being active. Forget
    // clears focusWindow, so a window destroyed by a handler above does not match.
    if (state.focusWindow == handle) {
        ReleaseKeysOf(handle);
        state.focusWindow = nullptr;
        Send(handle, WM_KILLFOCUS, reinterpret_cast<WPARAM>(nextActive), 0);
    }
}

void MoveFocus(HWND handle) {
    StandIn& state = State();
    HWND previous = state.focusWindow;
    if (previous == handle) {
        return;
    }
    ReleaseKeysOf(previous);
    state.focusWindow = handle;
    if (previous != nullptr) {
        Send(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    }
    // The WM_KILLFOCUS handler may have moved the focus elsewhere; a null handle only takes it
    // away.
    if (handle != nullptr && state.focusWindow == handle) {
        Send(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
}

void SendPositionChanged(HWND handle, UINT flags) {
    Window* window = LiveWindowQuietly(handle);
    if (window == nullptr) {
        return;
    }
    WindowPos position = {};
    position.hwnd = handle;
    position.x = window->rect.left;
    position.y = window->rect.top;
    // Edges 26 and 1050 give a cx of 1024.
    position.cx = SaturatedSpan(window->rect.left, window->rect.right);
    position.cy = SaturatedSpan(window->rect.top, window->rect.bottom);
    position.flags = flags;
    Send(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
}

void SendSize(HWND handle) {
    Window* window = LiveWindowQuietly(handle);
    if (window == nullptr) {
        return;
    }
    // Minimised is tested first and so wins over WS_MAXIMIZE.
    WPARAM kind = SIZE_RESTORED;
    if (IsMinimized(*window)) {
        kind = SIZE_MINIMIZED;
    } else if (window->style & WS_MAXIMIZE) {
        kind = SIZE_MAXIMIZED;
    }
    Send(handle, WM_SIZE, kind, MAKELPARAM(ClientWidth(*window), ClientHeight(*window)));
}

void SendMove(HWND handle) {
    Window* window = LiveWindowQuietly(handle);
    if (window == nullptr) {
        return;
    }
    POINT origin = ClientOrigin(*window);
    // Each coordinate keeps its low 16 bits: an x of -8 travels as 0xFFF8, which the receiver must
    // sign-extend.
    Send(handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

}  // namespace win32
