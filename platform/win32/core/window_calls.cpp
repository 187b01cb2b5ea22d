// The window calls of user32 besides creation: frame metrics, style, position, showing, activation
// and focus, rectangles and the title. Each one tells the host what the real window must show.
//
// [X] AdjustWindowRect with Windows 10's frame metrics (sizing border 8, caption 23, menu 20)
// [X] SetWindowLongA / GetWindowLongA for GWL_STYLE and GWL_EXSTYLE; WS_VISIBLE shows or hides
// [X] SetWindowPos: SWP_NOSIZE, SWP_NOMOVE, SWP_SHOWWINDOW, SWP_HIDEWINDOW, SWP_NOACTIVATE
//     (z-order handles are accepted and not kept)
// [X] ShowWindow: SW_HIDE, SW_SHOW*, SW_RESTORE, SW_MINIMIZE / SW_SHOWMINIMIZED
#include <cstring>

#include "platform/win32/core/host.h"
#include "platform/win32/core/input.h"
#include "platform/win32/core/saturating.h"
#include "platform/win32/core/stand_in.h"
#include "platform/win32/core/window_limits.h"
#include "platform/win32/core/window_show.h"
#include "platform/win32/core/window_state.h"

namespace win32 {

// Makes a hidden window visible and, if asked, activates it. ShowWindow uses it for every command
// except SW_HIDE; a window that is already visible gets no show messages, only the activation.
void ShowHidden(HWND handle, bool activate) {
    Window* window = LiveWindowQuietly(handle);
    if (window == nullptr) {
        return;
    }
    if (!IsVisible(*window)) {
        // The procedure hears of the change while WS_VISIBLE is still clear. It may destroy the
        // window in response, so the pointer is looked up again before it is used.
        Send(handle, WM_SHOWWINDOW, TRUE, 0);
        window = LiveWindowQuietly(handle);
        if (window == nullptr) {
            return;
        }
        window->style |= WS_VISIBLE;
        CurrentHost().ApplyVisible(*window);
        SendPositionChanged(handle, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                        (activate ? 0 : SWP_NOACTIVATE));
    }
    if (activate) {
        Activate(handle);
    }
}

namespace {

// The counterpart of ShowHidden: announce, look the window up again, clear the bit, tell the host,
// then report the position change. A window already hidden gets no messages.
void Hide(HWND handle) {
    Window* window = LiveWindowQuietly(handle);
    if (window == nullptr || !IsVisible(*window)) {
        return;
    }
    Send(handle, WM_SHOWWINDOW, FALSE, 0);
    window = LiveWindowQuietly(handle);
    if (window == nullptr) {
        return;
    }
    window->style &= ~static_cast<DWORD>(WS_VISIBLE);
    CurrentHost().ApplyVisible(*window);
    SendPositionChanged(handle, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    StandIn& state = State();
    // Giving up activation comes last, and only if the window holds it or the focus, so hiding a
    // background window does not disturb the active one.
    if (state.activeWindow == handle || state.focusWindow == handle) {
        Deactivate(handle, nullptr);
    }
}

}  // namespace

}  // namespace win32

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    if (rect == nullptr) {
        win32::SetLastError(win32::errorInvalidParameter);
        return FALSE;
    }
    // Left and top of the frame are negative, so adding it grows the rectangle outwards. With a
    // caption, sizing border and menu, {0, 0, 800, 600} becomes {-8, -51, 808, 608}, since 8 + 23
    // + 20 = 51.
    RECT frame = win32::FrameOf(style, menu != FALSE);
    // Sizes from a settings file may sit at the 32-bit limits: the frame is added with saturation.
    rect->left = win32::SaturatedAdd(rect->left, frame.left);
    rect->top = win32::SaturatedAdd(rect->top, frame.top);
    rect->right = win32::SaturatedAdd(rect->right, frame.right);
    rect->bottom = win32::SaturatedAdd(rect->bottom, frame.bottom);
    return TRUE;
}

// Returns the value replaced. A return of 0 is ambiguous: it is the failure result, but also what
// a previous value of 0 gives.
LONG WINAPI SetWindowLongA(HWND handle, int index, LONG newLong) {
    win32::Window* window = win32::LiveWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    // The extended style is stored without a call to the host.
    if (index == GWL_EXSTYLE) {
        LONG previous = static_cast<LONG>(window->exStyle);
        window->exStyle = static_cast<DWORD>(newLong);
        return previous;
    }
    if (index != GWL_STYLE) {
        win32::SetLastError(win32::errorInvalidParameter);
        return 0;
    }
    // Kept for the return value, for the minimised bit and for spotting a visibility change. A
    // caller can neither set nor clear WS_MINIMIZE: the bit in newLong is masked out and the old
    // one put back.
    DWORD previous = window->style;
    // Win32 keeps the minimised state itself; a new style changes the frame and the visible bit.
    DWORD style = (static_cast<DWORD>(newLong) & ~static_cast<DWORD>(WS_MINIMIZE)) | (previous & WS_MINIMIZE);
    window->style = style;
    const win32::Host& host = win32::CurrentHost();
    host.ApplyStyle(*window);
    // The outer rectangle stays; the client area grows or shrinks by the change of frame.
    host.ApplyRect(*window);
    // The exclusive or leaves WS_VISIBLE set only if it differs between the old and new style.
    // Unlike ShowHidden and Hide, this path sends no WM_SHOWWINDOW itself.
    if ((previous ^ style) & WS_VISIBLE) {
        host.ApplyVisible(*window);
    }
    return static_cast<LONG>(previous);
}

LONG WINAPI GetWindowLongA(HWND handle, int index) {
    win32::Window* window = win32::LiveWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    // ShowWindow, SetWindowPos and the minimise handling edit this same field, so the result
    // reflects the window's current visible and minimised state.
    if (index == GWL_STYLE) {
        return static_cast<LONG>(window->style);
    }
    if (index == GWL_EXSTYLE) {
        return static_cast<LONG>(window->exStyle);
    }
    win32::SetLastError(win32::errorInvalidParameter);
    return 0;
}

// Works in a fixed order: new rectangle, host, visibility, position message, then activation. The
// messages come after the state is complete, so the procedure sees the final rectangle and style.
BOOL WINAPI SetWindowPos(HWND handle, HWND /*insertAfter*/, int x, int y, int cx, int cy, UINT flags) {
    using namespace win32;
    Window* window = LiveWindow(handle);
    if (window == nullptr) {
        return FALSE;
    }
    RECT before = window->rect;
    // Moving comes before sizing because the size below is measured from the new left and top.
    // From {100, 100, 900, 700}, a move to (50, 60) gives {50, 60, 850, 660}; a size of 400 x 300,
    // if within the tracking limits, then gives {50, 60, 450, 360}.
    if (!(flags & SWP_NOMOVE)) {
        LONG width = SaturatedSpan(window->rect.left, window->rect.right);
        LONG height = SaturatedSpan(window->rect.top, window->rect.bottom);
        window->rect = RECT{x, y, SaturatedAdd(x, width), SaturatedAdd(y, height)};
    }
    if (!(flags & SWP_NOSIZE)) {
        // May change cx and cy in place, so the size stored can differ from the one asked for. A
        // negative size is stored as 0.
        LimitToTrackingSize(window->style, &cx, &cy);
        window->rect.right = SaturatedAdd(window->rect.left, cx > 0 ? cx : 0);
        window->rect.bottom = SaturatedAdd(window->rect.top, cy > 0 ? cy : 0);
    }
    // Judged by the outcome, not the flags: a call that repeats the current position and size
    // reaches neither the host's ApplyRect nor the position message.
    bool moved = before.left != window->rect.left || before.top != window->rect.top;
    bool sized =
        SaturatedSpan(before.left, before.right) != SaturatedSpan(window->rect.left, window->rect.right) ||
        SaturatedSpan(before.top, before.bottom) != SaturatedSpan(window->rect.top, window->rect.bottom);
    const Host& host = CurrentHost();
    if (moved || sized) {
        host.ApplyRect(*window);
    }
    // The two tests need opposite visible bits, so at most one holds. With both flags given, the
    // window's visibility is toggled.
    bool showing = (flags & SWP_SHOWWINDOW) && !IsVisible(*window);
    bool hiding = (flags & SWP_HIDEWINDOW) && IsVisible(*window);
    if (showing) {
        window->style |= WS_VISIBLE;
        host.ApplyVisible(*window);
    } else if (hiding) {
        window->style &= ~static_cast<DWORD>(WS_VISIBLE);
        host.ApplyVisible(*window);
    }
    // The caller's two flags are replaced by what really happened. A call that asks for both but
    // changes only the size reports SWP_NOMOVE without SWP_NOSIZE.
    UINT changed = flags & ~static_cast<UINT>(SWP_NOMOVE | SWP_NOSIZE);
    if (!moved) {
        changed |= SWP_NOMOVE;
    }
    if (!sized) {
        changed |= SWP_NOSIZE;
    }
    if (moved || sized || showing || hiding) {
        SendPositionChanged(handle, changed);
    }
    // The procedure may have destroyed the window meanwhile. The call still succeeds, as the
    // change had been made.
    window = LiveWindowQuietly(handle);
    if (window == nullptr) {
        return TRUE;
    }
    if (hiding && (State().activeWindow == handle || State().focusWindow == handle)) {
        Deactivate(handle, nullptr);
    } else if (!(flags & SWP_NOACTIVATE) && IsVisible(*window)) {
        Activate(handle);
    }
    return TRUE;
}

BOOL WINAPI ShowWindow(HWND handle, int command) {
    using namespace win32;
    Window* window = LiveWindow(handle);
    if (window == nullptr) {
        return FALSE;
    }
    // Taken before the command runs, since the return value is the earlier visibility, not
    // success.
    BOOL wasVisible = IsVisible(*window) ? TRUE : FALSE;
    switch (command) {
        case SW_HIDE:
            Hide(handle);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            // A hidden window is first made visible without activation, then minimised. The lookup
            // that follows is needed because showing runs the window procedure.
            ShowHidden(handle, false);
            if (Window* shown = LiveWindowQuietly(handle)) {
                CurrentHost().Minimize(*shown);
                input::Minimized(handle);
            }
            break;
        case SW_SHOWNOACTIVATE:
            ShowHidden(handle, false);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            ShowHidden(handle, true);
            // Restoring applies only to a minimised window; for the others ShowHidden has done all
            // the work.
            if (Window* shown = LiveWindowQuietly(handle); shown != nullptr && IsMinimized(*shown)) {
                CurrentHost().Restore(*shown);
                input::Restored(handle);
            }
            break;
        default:  // SW_SHOW, SW_MAXIMIZE and the rest show the window as it is
            ShowHidden(handle, true);
            break;
    }
    return wasVisible;
}

BOOL WINAPI SetForegroundWindow(HWND handle) {
    win32::Window* window = win32::LiveWindow(handle);
    if (window == nullptr) {
        return FALSE;
    }
    win32::CurrentHost().Raise(*window);
    win32::Activate(handle);
    return TRUE;
}

HWND WINAPI SetFocus(HWND handle) {
    using namespace win32;
    StandIn& state = State();
    // Read before Activate or MoveFocus can change it, as the caller expects the earlier focus
    // window. That may itself be null, so null does not prove failure.
    HWND previous = state.focusWindow;
    if (handle == nullptr) {
        MoveFocus(nullptr);
        return previous;
    }
    Window* window = LiveWindow(handle);
    if (window == nullptr) {
        return nullptr;
    }
    // A minimised window does not take the focus; the current focus stays and is returned.
    if (IsMinimized(*window)) {
        return previous;
    }
    // Win32 activates the window that takes the focus.
    if (state.activeWindow != handle) {
        Activate(handle);
    }
    MoveFocus(handle);
    // Activation and the focus change can run program code, so the window is looked up once more
    // before the host gets it.
    if (Window* focused = LiveWindowQuietly(handle)) {
        CurrentHost().Focus(*focused);
    }
    return previous;
}

HWND WINAPI GetFocus(void) { return win32::State().focusWindow; }

// The origin is (0, 0), so right and bottom are the client width and height; a minimised window
// gives an empty rectangle.
BOOL WINAPI GetClientRect(HWND handle, LPRECT rect) {
    win32::Window* window = win32::LiveWindow(handle);
    if (window == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{0, 0, win32::ClientWidth(*window), win32::ClientHeight(*window)};
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect) {
    win32::Window* window = win32::LiveWindow(handle);
    if (window == nullptr || rect == nullptr) {
        return FALSE;
    }
    // The stored rectangle still holds the restored position while minimised, so a fixed one,
    // ending at (-31840, -31972), is returned in its place.
    if (win32::IsMinimized(*window)) {
        // Where Win32 parks minimised windows, with the size of a minimised caption.
        *rect = RECT{-32000, -32000, -32000 + 160, -32000 + 28};
    } else {
        *rect = window->rect;
    }
    return TRUE;
}

int WINAPI GetWindowTextA(HWND handle, LPSTR text, int maxCount) {
    win32::Window* window = win32::LiveWindow(handle);
    if (window == nullptr || text == nullptr || maxCount <= 0) {
        // Even on failure, a buffer with room is left as an empty string.
        if (text != nullptr && maxCount > 0) {
            text[0] = '\0';
        }
        return 0;
    }
    std::size_t count = window->title.size();
    // One place is kept for the terminator: with maxCount 5, "Window" is cut to "Wind" and 4 is
    // returned. The check above ensures maxCount - 1 is not negative before the cast.
    if (count > static_cast<std::size_t>(maxCount - 1)) {
        count = static_cast<std::size_t>(maxCount - 1);
    }
    std::memcpy(text, window->title.data(), count);
    text[count] = '\0';
    return static_cast<int>(count);
}

BOOL WINAPI SetWindowTextA(HWND handle, LPCSTR text) {
    win32::Window* window = win32::LiveWindow(handle);
    if (window == nullptr) {
        return FALSE;
    }
    // The title is a copy, so the caller may reuse its buffer; null gives an empty title.
    window->title = text != nullptr ? text : "";
    win32::CurrentHost().ApplyTitle(*window);
    return TRUE;
}
