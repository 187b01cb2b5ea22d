// The canvases of the web host's windows, their WebGL 2 contexts, the screen, fullscreen and the
// browser's turn once a frame; and, over them, the part of SDL's video interface the OpenGL device
// calls (window_api/SDL.h).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdio>
#include <new>

#include "platform/win32/web/web_window.h"

// clang-format off
EM_JS(int, lumaveth_create_canvas, (int id, int width, int height, int shown), {
    if (typeof document === 'undefined') return 0;
    const canvas = document.createElement('canvas');
    canvas.id = 'lumaveth-window-' + id;
    canvas.className = 'lumaveth-window';
    canvas.tabIndex = 0;
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.hidden = !shown;
    // The page's own menu of the canvas would take the right button from the program.
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    (document.getElementById('lumaveth-screen') || document.body).appendChild(canvas);
    return 1;
});

EM_JS(void, lumaveth_remove_canvas, (int id), {
    const canvas = document.getElementById('lumaveth-window-' + id);
    if (!canvas) return;
    if (document.fullscreenElement === canvas) document.exitFullscreen().catch(() => {});
    canvas.remove();
});

EM_JS(void, lumaveth_size_canvas, (int id, int width, int height, int cssWidth, int cssHeight), {
    const canvas = document.getElementById('lumaveth-window-' + id);
    if (!canvas) return;
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
});

EM_JS(void, lumaveth_show_canvas, (int id, int shown), {
    const canvas = document.getElementById('lumaveth-window-' + id);
    if (canvas) canvas.hidden = !shown;
});

EM_JS(void, lumaveth_focus_canvas, (int id), {
    const canvas = document.getElementById('lumaveth-window-' + id);
    if (canvas && !canvas.hidden) canvas.focus({preventScroll: true});
});

EM_JS(void, lumaveth_set_title, (const char* title), { document.title = UTF8ToString(title); });

EM_JS(int, lumaveth_screen_width, (), { return typeof screen !== 'undefined' ? screen.width : 0; });
EM_JS(int, lumaveth_screen_height, (), { return typeof screen !== 'undefined' ? screen.height : 0; });

EM_JS(void, lumaveth_canvas_position, (int id, int* x, int* y), {
    const canvas = document.getElementById('lumaveth-window-' + id);
    const place = canvas ? Module.lumavethScreenPlace(canvas) : {x: 0, y: 0};
    HEAP32[x >> 2] = place.x;
    HEAP32[y >> 2] = place.y;
});

// Fullscreen needs a gesture of the person: asked for at once (a key or click of the last seconds
// counts), and where the browser refuses, at the next click or key on the page, which the page's
// hint asks for.
EM_JS(void, lumaveth_enter_fullscreen, (int id), {
    const canvas = document.getElementById('lumaveth-window-' + id);
    if (!canvas) return;
    canvas.classList.add('lumaveth-fullscreen');
    const ask = () => canvas.requestFullscreen({navigationUI: 'hide'});
    const later = () => {
        if (!canvas.isConnected || !canvas.classList.contains('lumaveth-fullscreen')) return;
        document.body.classList.add('lumaveth-wants-gesture');
        const retry = (event) => {
            // Only the person's own input is a gesture (not the keys the page's buttons send).
            if (!event.isTrusted) return;
            document.removeEventListener('click', retry, true);
            document.removeEventListener('pointerup', retry, true);
            document.removeEventListener('keydown', retry, true);
            document.body.classList.remove('lumaveth-wants-gesture');
            if (canvas.isConnected && canvas.classList.contains('lumaveth-fullscreen')) ask().catch(() => {});
        };
        document.addEventListener('click', retry, true);
        // A touch is a gesture once the finger lifts (the page's F4 button sends its key on the press).
        document.addEventListener('pointerup', retry, true);
        document.addEventListener('keydown', retry, true);
    };
    if (document.fullscreenElement === canvas) return;
    ask().catch(later);
});

EM_JS(void, lumaveth_leave_fullscreen, (int id), {
    const canvas = document.getElementById('lumaveth-window-' + id);
    if (!canvas) return;
    canvas.classList.remove('lumaveth-fullscreen');
    document.body.classList.remove('lumaveth-wants-gesture');
    if (document.fullscreenElement === canvas) document.exitFullscreen().catch(() => {});
});

// The browser's turn: the program goes on at the page's next animation frame. A canvas shows a
// new picture once per frame of the page whatever the program does, and a loop that gave the
// browser only a posted message between frames left headless Chromium no turn to composite.
EM_ASYNC_JS(void, lumaveth_yield, (), {
    if (Module.onFramePresented) Module.onFramePresented();
    await new Promise((resolve) => requestAnimationFrame(() => resolve()));
});

// With nothing to show the loop waits a little, as a desktop loop with nothing shown waits for
// events, so that an inactive program takes no CPU to speak of.
EM_ASYNC_JS(void, lumaveth_wait, (int milliseconds), {
    await new Promise((resolve) => setTimeout(resolve, milliseconds));
});
// clang-format on

namespace win32::web {

namespace {

int nextWindowId = 1;
// Whether a frame was shown since the loop last had nothing to do. True at the start: the loop's
// first turn goes on to draw the first frame rather than wait.
bool framePresented = true;
SDL_Window* currentWindow = nullptr;
SDL_GLContext currentContext = nullptr;

}  // namespace

SDL_Window* CreateCanvasWindow(int width, int height, bool shown) {
    auto* window = new (std::nothrow) SDL_Window;
    if (window == nullptr) return nullptr;
    window->id = nextWindowId++;
    window->selector = "#lumaveth-window-" + std::to_string(window->id);
    window->width = window->windowedWidth = width > 0 ? width : 1;
    window->height = window->windowedHeight = height > 0 ? height : 1;
    window->shown = shown;
    if (!lumaveth_create_canvas(window->id, window->width, window->height, shown ? 1 : 0)) {
        delete window;
        return nullptr;
    }
    return window;
}

void DestroyCanvasWindow(SDL_Window* window) {
    if (window == nullptr) return;
    if (currentWindow == window) {
        emscripten_webgl_make_context_current(0);
        currentWindow = nullptr;
        currentContext = nullptr;
    }
    lumaveth_remove_canvas(window->id);
    delete window;
}

void SetCanvasSize(SDL_Window* window, int width, int height) {
    if (window == nullptr) return;
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    // The window's client area follows the page's fit (WM_SIZE): that size is no new one to keep.
    if (window->fitted && !window->fullscreen && width == window->width && height == window->height) return;
    window->windowedWidth = width;
    window->windowedHeight = height;
    window->fitted = false;
    // A fullscreen canvas keeps the drawing buffer the device gave it.
    if (window->fullscreen) return;
    window->width = window->windowedWidth;
    window->height = window->windowedHeight;
    lumaveth_size_canvas(window->id, window->width, window->height, window->width, window->height);
}

void FitCanvasToPage(SDL_Window* window, int width, int height) {
    if (window == nullptr || window->fullscreen || width <= 0 || height <= 0) return;
    window->width = width;
    window->height = height;
    window->fitted = width != window->windowedWidth || height != window->windowedHeight;
    lumaveth_size_canvas(window->id, width, height, window->windowedWidth, window->windowedHeight);
}

void ShowCanvas(SDL_Window* window, bool shown) {
    if (window == nullptr) return;
    window->shown = shown;
    lumaveth_show_canvas(window->id, shown ? 1 : 0);
}

void FocusCanvas(SDL_Window* window) {
    if (window != nullptr) lumaveth_focus_canvas(window->id);
}

void SetPageTitle(const char* title) { lumaveth_set_title(title); }

bool ScreenSize(int* width, int* height) {
    const int w = lumaveth_screen_width();
    const int h = lumaveth_screen_height();
    if (w <= 0 || h <= 0) return false;
    *width = w;
    *height = h;
    return true;
}

void CanvasScreenPosition(const SDL_Window* window, int* x, int* y) {
    *x = *y = 0;
    if (window != nullptr) lumaveth_canvas_position(window->id, x, y);
}

void YieldAfterFrame() {
    framePresented = true;
    lumaveth_yield();
}

void YieldWhileIdle() {
    if (framePresented) {
        framePresented = false;
        return;
    }
    lumaveth_wait(5);
}

}  // namespace win32::web

namespace {

using namespace win32::web;

bool videoStarted = false;
int videoUsers = 0;

void FillScreenMode(SDL_DisplayMode* mode) {
    int width = 0;
    int height = 0;
    if (!ScreenSize(&width, &height)) {
        width = 800;
        height = 600;
    }
    mode->format = SDL_PIXELFORMAT_RGB888;
    mode->w = width;
    mode->h = height;
    mode->refresh_rate = 60;
    mode->driverdata = nullptr;
}

}  // namespace

int SDL_InitSubSystem(Uint32 flags) {
    if (flags & SDL_INIT_VIDEO) {
        ++videoUsers;
        videoStarted = true;
    }
    return 0;
}

void SDL_QuitSubSystem(Uint32 flags) {
    if ((flags & SDL_INIT_VIDEO) && videoUsers > 0 && --videoUsers == 0) videoStarted = false;
}

Uint32 SDL_WasInit(Uint32 flags) { return videoStarted ? (flags & SDL_INIT_VIDEO) : 0; }

const char* SDL_GetError() { return "the browser gave no WebGL 2 context"; }

void SDL_PumpEvents() {}

SDL_Window* SDL_CreateWindow(const char*, int, int, int w, int h, Uint32 flags) {
    return CreateCanvasWindow(w, h, (flags & SDL_WINDOW_HIDDEN) == 0);
}

void SDL_DestroyWindow(SDL_Window* window) { DestroyCanvasWindow(window); }

void SDL_GetWindowPosition(SDL_Window* window, int* x, int* y) {
    int left = 0;
    int top = 0;
    CanvasScreenPosition(window, &left, &top);
    if (x != nullptr) *x = left;
    if (y != nullptr) *y = top;
}

int SDL_GetWindowDisplayIndex(SDL_Window* window) { return window != nullptr ? 0 : -1; }

int SDL_SetWindowDisplayMode(SDL_Window* window, const SDL_DisplayMode* mode) {
    if (window == nullptr || mode == nullptr) return -1;
    SDL_DisplayMode screen;
    FillScreenMode(&screen);
    // A page cannot change the screen's mode: only the mode the screen has is there.
    return mode->w == screen.w && mode->h == screen.h ? 0 : -1;
}

int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
    if (window == nullptr) return -1;
    if (flags & SDL_WINDOW_FULLSCREEN) {
        SDL_DisplayMode screen;
        FillScreenMode(&screen);
        window->fullscreen = true;
        // The canvas covers the screen: its drawing buffer is the screen's size, and the page's
        // style stretches it over the screen once the browser has granted fullscreen.
        window->width = screen.w;
        window->height = screen.h;
        lumaveth_size_canvas(window->id, screen.w, screen.h, screen.w, screen.h);
        lumaveth_enter_fullscreen(window->id);
    } else if (window->fullscreen) {
        window->fullscreen = false;
        lumaveth_leave_fullscreen(window->id);
        SetCanvasSize(window, window->windowedWidth, window->windowedHeight);
    }
    return 0;
}

int SDL_GetNumVideoDisplays() { return 1; }
int SDL_GetNumDisplayModes(int displayIndex) { return displayIndex == 0 ? 1 : 0; }

int SDL_GetDisplayMode(int displayIndex, int modeIndex, SDL_DisplayMode* mode) {
    if (displayIndex != 0 || modeIndex != 0 || mode == nullptr) return -1;
    FillScreenMode(mode);
    return 0;
}

int SDL_GetDesktopDisplayMode(int displayIndex, SDL_DisplayMode* mode) {
    return SDL_GetDisplayMode(displayIndex, 0, mode);
}

int SDL_GetCurrentDisplayMode(int displayIndex, SDL_DisplayMode* mode) {
    return SDL_GetDisplayMode(displayIndex, 0, mode);
}

int SDL_GetDisplayBounds(int displayIndex, SDL_Rect* rect) {
    if (displayIndex != 0 || rect == nullptr) return -1;
    SDL_DisplayMode screen;
    FillScreenMode(&screen);
    *rect = SDL_Rect{0, 0, screen.w, screen.h};
    return 0;
}

SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    if (window == nullptr) return nullptr;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // As the desktop windows are made: RGB 888 without alpha, depth 24 with stencil 8, no
    // multisampling. The picture stays after each frame (measured: no cost to the frame rate), so
    // that the front buffer can be read from the canvas without the device keeping each frame.
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(window->selector.c_str(), &attributes);
    if (context <= 0) return nullptr;
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(context);
        return nullptr;
    }
    currentWindow = window;
    currentContext = reinterpret_cast<SDL_GLContext>(static_cast<std::intptr_t>(context));
    return currentContext;
}

void SDL_GL_DeleteContext(SDL_GLContext context) {
    if (context == nullptr) return;
    if (context == currentContext) {
        currentContext = nullptr;
        currentWindow = nullptr;
    }
    emscripten_webgl_destroy_context(
        static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(context)));
}

int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
    const auto handle =
        static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(context));
    if (emscripten_webgl_make_context_current(handle) != EMSCRIPTEN_RESULT_SUCCESS) return -1;
    currentWindow = context != nullptr ? window : nullptr;
    currentContext = context;
    return 0;
}

SDL_Window* SDL_GL_GetCurrentWindow() { return currentWindow; }
SDL_GLContext SDL_GL_GetCurrentContext() { return currentContext; }

void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
    if (w != nullptr) *w = window != nullptr ? window->width : 0;
    if (h != nullptr) *h = window != nullptr ? window->height : 0;
}

int SDL_GL_SetAttribute(SDL_GLattr, int) { return 0; }

// Every swap waits for the page's next frame (lumaveth_yield): with or without synchronisation.
int SDL_GL_SetSwapInterval(int) { return 0; }

// The browser shows what was drawn once the program gives it its turn.
void SDL_GL_SwapWindow(SDL_Window*) { YieldAfterFrame(); }
