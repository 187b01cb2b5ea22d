// The shared state of the stand-in, window lookup and frame metrics.
#include "platform/win32/core/stand_in.h"

#include "platform/win32/core/process_state.h"
#include "platform/win32/core/saturating.h"

namespace win32 {

namespace {

// Frame metrics of Windows 10 at 100 % scale: a sizing border of 8 pixels (4 plus the padded
// border of 4), a fixed dialog frame of 3, a thin border of 1, a caption of 23 and a menu bar of 20.
constexpr LONG sizingBorder = 8;
constexpr LONG dialogFrame = 3;
constexpr LONG thinBorder = 1;
constexpr LONG captionHeight = 23;
constexpr LONG menuHeight = 20;

}  // namespace

StandIn& State() { return ProcessPart<StandIn>(); }

Names& LastingNames() {
    static Names names;
    return names;
}

void SetLastError(DWORD error) { State().lastError = error; }

HINSTANCE ModuleInstance() {
    // The load address of a Win32 executable; any fixed non-null value serves.
    return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x00400000));
}

HINSTANCE EffectiveInstance(HINSTANCE instance) { return instance != nullptr ? instance : ModuleInstance(); }

Window* LiveWindowQuietly(HWND handle) {
    if (handle == nullptr) {
        return nullptr;
    }
    for (auto& window : State().windows) {
        if (window->handle == handle) {
            return window.get();
        }
    }
    return nullptr;
}

Window* LiveWindow(HWND handle) {
    Window* window = LiveWindowQuietly(handle);
    if (window == nullptr) {
        SetLastError(errorInvalidWindowHandle);
    }
    return window;
}

RECT FrameOf(DWORD style, bool menu) {
    LONG border = 0;
    if (style & WS_THICKFRAME) {
        border = sizingBorder;
    } else if (style & WS_DLGFRAME) {
        border = dialogFrame;
    } else if (style & WS_BORDER) {
        border = thinBorder;
    }
    LONG top = border;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        top += captionHeight;
    }
    if (menu) {
        top += menuHeight;
    }
    return RECT{-border, -top, border, border};
}

bool IsVisible(const Window& window) { return (window.style & WS_VISIBLE) != 0; }

bool IsMinimized(const Window& window) { return (window.style & WS_MINIMIZE) != 0; }

int ClientWidth(const Window& window) {
    if (IsMinimized(window)) {
        return 0;
    }
    RECT frame = FrameOf(window.style, false);
    LONG width =
        SaturatedAdd(SaturatedSpan(window.rect.left, window.rect.right), -(frame.right - frame.left));
    return width > 0 ? width : 0;
}

int ClientHeight(const Window& window) {
    if (IsMinimized(window)) {
        return 0;
    }
    RECT frame = FrameOf(window.style, false);
    LONG height =
        SaturatedAdd(SaturatedSpan(window.rect.top, window.rect.bottom), -(frame.bottom - frame.top));
    return height > 0 ? height : 0;
}

POINT ClientOrigin(const Window& window) {
    RECT frame = FrameOf(window.style, false);
    return POINT{SaturatedAdd(window.rect.left, -frame.left), SaturatedAdd(window.rect.top, -frame.top)};
}

LRESULT Send(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = LiveWindowQuietly(handle);
    if (window == nullptr || window->procedure == nullptr) {
        return 0;
    }
    WNDPROC procedure = window->procedure;
    return procedure(handle, message, wParam, lParam);
}

}  // namespace win32
