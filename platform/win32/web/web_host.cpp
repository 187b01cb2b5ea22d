// The web host: every stand-in window is a canvas of the page (web_window.h), the browser's
// events become window messages through input.h, message boxes are page dialogs, the clock is the
// page's (performance.now through CLOCK_MONOTONIC).
//
// [X] keys (virtual-key codes from the DOM's key and code), while a canvas of the program has the
//     keyboard focus; the browser's own meaning of the keys the program gets is kept from the page
// [X] focus and blur of the canvas and of the page: held keys released when the focus goes
// [X] the canvas's size on the page changed by the page (not by the program): WM_SIZE, narrower
//     and back up to the size the program gave the window
// [X] the page closing: WM_CLOSE to every window, delivered at the loop's next turn if it has one
// [X] the browser's turn once a frame (ASYNCIFY), and a short wait in a loop that shows nothing
// [X] message boxes as modal page dialogs, answered by click or key (web_message_box.cpp)
// [ ] no frame, title bar or position of its own: a canvas lies where the page puts it
// [ ] no mouse messages, no minimise (the program reads neither)
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/win32/bridge/host_bridge.h"
#include "platform/win32/core/host.h"
#include "platform/win32/core/input.h"
#include "platform/win32/core/stand_in.h"
#include "platform/win32/core/window_limits.h"
#include "platform/win32/web/web_keys.h"
#include "platform/win32/web/web_message_box.h"
#include "platform/win32/web/web_window.h"

// clang-format off
EM_JS(int, lumaveth_program_has_focus, (), {
    const active = document.activeElement;
    return active && active.classList && active.classList.contains('lumaveth-window') ? 1 : 0;
});

EM_JS(void, lumaveth_show_cursor, (int shown), {
    document.body.classList.toggle('lumaveth-no-cursor', !shown);
});

// The window's client size as the stand-in made it: the aspect in which the page may show the
// canvas smaller (the style's --lumaveth-aspect, on a phone), the program then getting the size
// shown through WM_SIZE.
EM_JS(void, lumaveth_canvas_aspect, (int id, int width, int height), {
    const canvas = document.getElementById('lumaveth-window-' + id);
    if (canvas && width > 0 && height > 0) canvas.style.setProperty('--lumaveth-aspect', width + ' / ' + height);
});

EM_JS(int, lumaveth_canvas_css_width, (int id), {
    const canvas = document.getElementById('lumaveth-window-' + id);
    return canvas ? Math.round(canvas.getBoundingClientRect().width) : 0;
});
EM_JS(int, lumaveth_canvas_css_height, (int id), {
    const canvas = document.getElementById('lumaveth-window-' + id);
    return canvas ? Math.round(canvas.getBoundingClientRect().height) : 0;
});
// clang-format on

namespace win32 {

namespace {

SDL_Window* CanvasOf(const Window& window) { return static_cast<SDL_Window*>(window.hostWindow); }

// The browser's events wait here for the loop's next PumpEvents: they arrive while the program is
// paused in its yield, and go to the window procedures in the order they came.
enum class EventType { Key, FocusGained, FocusLost, Resized, Close };

struct PageEvent {
    EventType type;
    SDL_Window* canvas;  // null: the window with the focus (keys) or every window (close)
    int a;               // virtual key / width
    int b;               // down / height
    bool alt;
};

constexpr int eventCapacity = 256;
PageEvent events[eventCapacity];
int eventStart = 0;
int eventCount = 0;
bool callbacksInstalled = false;

void Queue(const PageEvent& event) {
    // A full queue loses the newest events, as a full Win32 queue does.
    if (eventCount == eventCapacity) return;
    events[(eventStart + eventCount) % eventCapacity] = event;
    ++eventCount;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    if (!lumaveth_program_has_focus()) return EM_FALSE;
    const int virtualKey = VirtualKeyOfDomKey(event->key, event->code);
    if (virtualKey == 0) return EM_FALSE;
    Queue(PageEvent{EventType::Key, nullptr, virtualKey, type == EMSCRIPTEN_EVENT_KEYDOWN ? 1 : 0,
                    event->altKey != 0});
    // The program has the key: the browser's own meaning of it (F12, F4, Ctrl+L...) is kept from
    // the page. Tab keeps its own too, so that the keyboard can always leave the canvas.
    return virtualKey != VK_TAB;
}

EM_BOOL OnCanvasFocus(int type, const EmscriptenFocusEvent*, void* canvas) {
    Queue(PageEvent{type == EMSCRIPTEN_EVENT_FOCUS ? EventType::FocusGained : EventType::FocusLost,
                    static_cast<SDL_Window*>(canvas), 0, 0, false});
    return EM_FALSE;
}

EM_BOOL OnPageBlur(int, const EmscriptenFocusEvent*, void*) {
    if (HWND focus = State().focusWindow) {
        Queue(PageEvent{EventType::FocusLost, HostWindowFromHwnd(focus), 0, 0, false});
    }
    return EM_FALSE;
}

EM_BOOL OnPageResize(int, const EmscriptenUiEvent*, void*) {
    for (auto& window : State().windows) {
        SDL_Window* canvas = CanvasOf(*window);
        if (canvas == nullptr || !canvas->shown || canvas->fullscreen) continue;
        Queue(PageEvent{EventType::Resized, canvas, lumaveth_canvas_css_width(canvas->id),
                        lumaveth_canvas_css_height(canvas->id), false});
    }
    return EM_FALSE;
}

const char* OnPageClose(int, const void*, void*) {
    Queue(PageEvent{EventType::Close, nullptr, 0, 0, false});
    return nullptr;
}

void InstallPageCallbacks() {
    if (callbacksInstalled) return;
    callbacksInstalled = true;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnPageBlur);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnPageResize);
    emscripten_set_beforeunload_callback(nullptr, OnPageClose);
}

void Deliver(const PageEvent& event) {
    HWND handle = event.canvas != nullptr ? HwndFromHostWindow(event.canvas) : nullptr;
    switch (event.type) {
        case EventType::Key:
            input::Key(event.a, event.b != 0, event.alt);
            break;
        case EventType::FocusGained:
            if (handle != nullptr) input::FocusGained(handle);
            break;
        case EventType::FocusLost:
            if (handle != nullptr) input::FocusLost(handle);
            break;
        case EventType::Resized:
            if (handle != nullptr && event.a > 0 && event.b > 0 && !event.canvas->fullscreen &&
                (event.a != event.canvas->width || event.b != event.canvas->height)) {
                web::FitCanvasToPage(event.canvas, event.a, event.b);
                input::Resized(handle, event.a, event.b);
            }
            break;
        case EventType::Close: {
            // The handles first: a window procedure may destroy windows.
            HWND handles[16];
            int count = 0;
            for (auto& window : State().windows) {
                if (count < 16) handles[count++] = window->handle;
            }
            for (int i = 0; i < count; ++i) input::CloseRequested(handles[i]);
            break;
        }
    }
}

// The client size the canvas is given: Win32's largest window at most.
WindowSize ShownClientSize(const Window& window) {
    int width = 0;
    int height = 0;
    if (!web::ScreenSize(&width, &height)) width = height = 32767 - 64;
    return HostClientSize(window, width, height);
}

bool CreateHostWindow(Window& window) {
    InstallPageCallbacks();
    const WindowSize size = ShownClientSize(window);
    SDL_Window* canvas = web::CreateCanvasWindow(size.width, size.height, false);
    if (canvas == nullptr) return false;
    emscripten_set_focus_callback(canvas->selector.c_str(), canvas, EM_FALSE, OnCanvasFocus);
    emscripten_set_blur_callback(canvas->selector.c_str(), canvas, EM_FALSE, OnCanvasFocus);
    window.hostWindow = canvas;
    return true;
}

void DestroyHostWindow(Window& window) {
    SDL_Window* canvas = CanvasOf(window);
    if (canvas == nullptr) return;
    emscripten_set_focus_callback(canvas->selector.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(canvas->selector.c_str(), nullptr, EM_FALSE, nullptr);
    // Events still waiting for it go nowhere.
    for (int i = 0; i < eventCount; ++i) {
        PageEvent& event = events[(eventStart + i) % eventCapacity];
        if (event.canvas == canvas) event.canvas = nullptr;
    }
    window.hostWindow = nullptr;
    web::DestroyCanvasWindow(canvas);
}

void ApplyRect(Window& window) {
    SDL_Window* canvas = CanvasOf(window);
    if (canvas == nullptr || IsMinimized(window)) return;
    const WindowSize size = ShownClientSize(window);
    lumaveth_canvas_aspect(canvas->id, size.width, size.height);
    web::SetCanvasSize(canvas, size.width, size.height);
    // The page's style may show it smaller than asked (a page narrower than the window).
    OnPageResize(0, nullptr, nullptr);
}

void ApplyStyle(Window& window) { ApplyRect(window); }

void ApplyVisible(Window& window) {
    SDL_Window* canvas = CanvasOf(window);
    if (canvas == nullptr) return;
    web::ShowCanvas(canvas, IsVisible(window));
    if (IsVisible(window)) ApplyRect(window);
}

void ApplyTitle(Window& window) { web::SetPageTitle(window.title.c_str()); }

void ApplyIcon(Window&) {}
void Minimize(Window&) {}
void Restore(Window&) {}
void Raise(Window&) {}

void Focus(Window& window) {
    if (IsVisible(window)) web::FocusCanvas(CanvasOf(window));
}

void PumpEvents() {
    while (eventCount > 0) {
        const PageEvent event = events[eventStart];
        eventStart = (eventStart + 1) % eventCapacity;
        --eventCount;
        Deliver(event);
    }
}

void Idle() { web::YieldWhileIdle(); }

void ShowHostCursor(bool shown) { lumaveth_show_cursor(shown ? 1 : 0); }

bool HostScreenSize(int* width, int* height) { return web::ScreenSize(width, height); }

constexpr Host webHost = {
    .CreateWindow = CreateHostWindow,
    .DestroyWindow = DestroyHostWindow,
    .ApplyStyle = ApplyStyle,
    .ApplyRect = ApplyRect,
    .ApplyVisible = ApplyVisible,
    .ApplyTitle = ApplyTitle,
    .ApplyIcon = ApplyIcon,
    .Minimize = Minimize,
    .Restore = Restore,
    .Raise = Raise,
    .Focus = Focus,
    .PumpEvents = PumpEvents,
    .Idle = Idle,
    .MessageBox = ShowPageMessageBox,
    .ShowCursor = ShowHostCursor,
    .PerformanceFrequency = MonotonicFrequency,
    .PerformanceCounter = MonotonicCounter,
    .Milliseconds = MonotonicMilliseconds,
    .ScreenSize = HostScreenSize,
};

}  // namespace

const Host& CurrentHost() { return webHost; }

}  // namespace win32
