// CreateWindowExA, DestroyWindow and IsWindow, with the messages Win32 sends on the way:
// creation WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE (then the showing of WS_VISIBLE windows);
// destruction the deactivation of an active window, WM_DESTROY, WM_NCDESTROY.
//
// [X] a WM_NCCREATE answered with FALSE or a WM_CREATE answered with -1 fails the creation
// [X] overlapped windows get WS_CLIPSIBLINGS and WS_CAPTION, as Win32 gives them
// [X] CW_USEDEFAULT picks a default place (and size)
// [X] a framed or overlapped top-level window is kept within the largest tracking size
// [ ] no child windows, menus or extended styles beyond keeping the value
#include "platform/win32/core/classes.h"
#include "platform/win32/core/host.h"
#include "platform/win32/core/message_queue.h"
#include "platform/win32/core/saturating.h"
#include "platform/win32/core/stand_in.h"
#include "platform/win32/core/window_limits.h"
#include "platform/win32/core/window_show.h"
#include "platform/win32/core/window_state.h"

namespace win32 {

namespace {

// Where Win32 puts a window created at CW_USEDEFAULT on a fresh desktop, and its default size.
constexpr int defaultX = 26;
constexpr int defaultY = 26;
constexpr int defaultWidth = 1024;
constexpr int defaultHeight = 768;

// The Win32 layout of CREATESTRUCTA, which WM_NCCREATE and WM_CREATE point to.
struct CreateStruct {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

void Forget(HWND handle) {
    StandIn& state = State();
    const Host& host = CurrentHost();
    for (auto it = state.windows.begin(); it != state.windows.end(); ++it) {
        if ((*it)->handle == handle) {
            host.DestroyWindow(**it);
            (*it)->windowClass->windowCount--;
            state.windows.erase(it);
            break;
        }
    }
    if (state.activeWindow == handle) {
        state.activeWindow = nullptr;
    }
    if (state.focusWindow == handle) {
        state.focusWindow = nullptr;
    }
    RemoveMessagesOf(handle);
}

}  // namespace

}  // namespace win32

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                            LPVOID param) {
    using namespace win32;
    if (Refused(RefusableCall::CreateWindowEx)) {
        SetLastError(errorInvalidParameter);
        return nullptr;
    }
    WindowClass* windowClass = FindClass(className, instance);
    if (windowClass == nullptr) {
        SetLastError(errorCannotFindWindowClass);
        return nullptr;
    }
    bool overlapped = (style & (WS_POPUP | WS_CHILD)) == 0;
    if (overlapped) {
        style |= WS_CLIPSIBLINGS | WS_CAPTION;
    }
    bool showAfterCreation = (style & WS_VISIBLE) != 0;
    style &= ~static_cast<DWORD>(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    if (x == CW_USEDEFAULT) {
        x = overlapped ? defaultX : 0;
        y = overlapped ? defaultY : 0;
    }
    if (width == CW_USEDEFAULT) {
        width = overlapped ? defaultWidth : 0;
        height = overlapped ? defaultHeight : 0;
    }
    if (width < 0) {
        width = 0;
    }
    if (height < 0) {
        height = 0;
    }
    // However large it is asked for, the program then sees the limited client area.
    LimitToTrackingSize(style, &width, &height);

    StandIn& state = State();
    auto window = std::make_unique<Window>();
    LastingNames().lastHandle += 4;
    window->handle = reinterpret_cast<HWND>(LastingNames().lastHandle);
    window->windowClass = windowClass;
    window->procedure = windowClass->procedure;
    window->title = windowName != nullptr ? windowName : "";
    window->style = style;
    window->exStyle = exStyle;
    window->rect = RECT{x, y, SaturatedAdd(x, width), SaturatedAdd(y, height)};
    if (!CurrentHost().CreateWindow(*window)) {
        SetLastError(errorInvalidParameter);
        return nullptr;
    }
    HWND handle = window->handle;
    windowClass->windowCount++;
    state.windows.push_back(std::move(window));

    CreateStruct create = {param, EffectiveInstance(instance), menu,       parent,    height, width, y,
                           x,     static_cast<LONG>(style),    windowName, className, exStyle};
    LPARAM createParam = reinterpret_cast<LPARAM>(&create);
    if (!Send(handle, WM_NCCREATE, 0, createParam)) {
        Send(handle, WM_NCDESTROY, 0, 0);
        Forget(handle);
        return nullptr;
    }
    if (LiveWindowQuietly(handle) == nullptr) {
        return nullptr;
    }
    if (Send(handle, WM_CREATE, 0, createParam) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    SendSize(handle);
    SendMove(handle);
    if (showAfterCreation && LiveWindowQuietly(handle) != nullptr) {
        ShowHidden(handle, true);
    }
    return LiveWindowQuietly(handle) != nullptr ? handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND handle) {
    using namespace win32;
    if (Refused(RefusableCall::DestroyWindow)) {
        SetLastError(errorInvalidWindowHandle);
        return FALSE;
    }
    Window* window = LiveWindow(handle);
    if (window == nullptr || window->destroying) {
        return FALSE;
    }
    window->destroying = true;
    if (IsVisible(*window)) {
        window->style &= ~static_cast<DWORD>(WS_VISIBLE);
        CurrentHost().ApplyVisible(*window);
        SendPositionChanged(handle, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    StandIn& state = State();
    if (state.activeWindow == handle || state.focusWindow == handle) {
        Deactivate(handle, nullptr);
    }
    Send(handle, WM_DESTROY, 0, 0);
    Send(handle, WM_NCDESTROY, 0, 0);
    Forget(handle);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND handle) { return win32::LiveWindowQuietly(handle) != nullptr ? TRUE : FALSE; }
