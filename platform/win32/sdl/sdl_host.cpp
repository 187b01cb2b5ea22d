// The SDL2 host: every stand-in window is an SDL window (SDL_WINDOW_OPENGL, created hidden, with
// the OpenGL attributes the device needs), SDL's events become window messages through input.h,
// message boxes are SDL's, the clock is the machine's.
//
// [X] frame: SDL_WINDOW_BORDERLESS without caption or border, SDL_WINDOW_RESIZABLE with
//     WS_THICKFRAME; position and size are always set by hand, since SDL on an X server without a
//     window manager does not move or size windows when their frame changes
// [X] keys, mouse buttons, the wheel, focus, minimise / restore, size, position, close
// [X] the window's icon: the class's small icon (else its icon), from its 32x32 or 16x16 image
// [X] size and position changes of a window the device holds fullscreen are not the program's
// [X] no window larger than Win32's largest tracking size (the screen plus a sizing border each side)
// [X] SIGTERM / SIGINT / SIGHUP: WM_CLOSE to every window, as its close button gives it
// [X] an empty queue with nothing shown (minimised, unmapped) waits for the next event, 5 ms at most
// [X] message boxes shown by a helper in a child process that dies with the program
// [ ] no mouse-move messages (the program reads none); the cursor position is kept for MSG.pt
#include <SDL.h>

#include <cstdio>

#include "platform/win32/core/host.h"
#include "platform/win32/core/icons.h"
#include "platform/win32/core/input.h"
#include "platform/win32/sdl/sdl_keys.h"
#include "platform/win32/sdl/sdl_message_box.h"
#include "platform/win32/sdl/sdl_termination.h"
#include "platform/win32/sdl/sdl_video.h"
#include "platform/win32/sdl/outside_resize.h"
#include "platform/win32/bridge/host_bridge.h"
#include "platform/win32/core/stand_in.h"
#include "platform/win32/core/window_limits.h"

namespace win32 {

namespace {

SDL_Window* SdlOf(const Window& window) { return static_cast<SDL_Window*>(window.hostWindow); }

bool HasFrame(DWORD style) { return (style & (WS_CAPTION | WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) != 0; }

bool ScreenSize(int* width, int* height) {
    SDL_Rect screen = {0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &screen) != 0 || screen.w <= 0 || screen.h <= 0) return false;
    *width = screen.w;
    *height = screen.h;
    return true;
}

// The client size SDL is given: Win32's largest window at most, which the X server can also hold.
WindowSize ShownClientSize(const Window& window) {
    SDL_Rect screen = {0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &screen) != 0 || screen.w <= 0 || screen.h <= 0) {
        // No screen size to go by: the largest window an X server can hold.
        screen.w = screen.h = 32767 - 64;
    }
    return HostClientSize(window, screen.w, screen.h);
}

void ApplyIcon(Window& window) {
    SDL_Window* sdl = SdlOf(window);
    if (sdl == nullptr || window.windowClass == nullptr) {
        return;
    }
    HICON icon =
        window.windowClass->smallIcon != nullptr ? window.windowClass->smallIcon : window.windowClass->icon;
    const IconImage* image = IconImageOf(icon, 32, 32);
    if (image == nullptr) {
        return;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image->pixels.data()), image->width,
                                           image->height, 32, image->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_SetWindowIcon(sdl, surface);
        SDL_FreeSurface(surface);
    }
}

bool CreateHostWindow(Window& window) {
    if (!StartHostVideo()) {
        return false;
    }
    SetHostGlAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (window.style & WS_THICKFRAME) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (!HasFrame(window.style)) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    POINT origin = ClientOrigin(window);
    const WindowSize size = ShownClientSize(window);
    SDL_Window* sdl =
        SDL_CreateWindow(window.title.c_str(), origin.x, origin.y, size.width, size.height, flags);
    if (sdl == nullptr) {
        std::fprintf(stderr, "lumaveth: SDL_CreateWindow: %s\n", SDL_GetError());
        return false;
    }
    window.hostWindow = sdl;
    RedirectOutsideResizes(window);
    ApplyIcon(window);
    return true;
}

void DestroyHostWindow(Window& window) {
    if (SDL_Window* sdl = SdlOf(window)) {
        SDL_DestroyWindow(sdl);
        window.hostWindow = nullptr;
    }
}

void ApplyRect(Window& window) {
    SDL_Window* sdl = SdlOf(window);
    if (sdl == nullptr || IsMinimized(window) || (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN)) {
        return;
    }
    POINT origin = ClientOrigin(window);
    SDL_SetWindowPosition(sdl, origin.x, origin.y);
    const WindowSize size = ShownClientSize(window);
    SDL_SetWindowSize(sdl, size.width, size.height);
}

void ApplyStyle(Window& window) {
    SDL_Window* sdl = SdlOf(window);
    if (sdl == nullptr) {
        return;
    }
    SDL_SetWindowBordered(sdl, HasFrame(window.style) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(sdl, (window.style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
}

void ApplyVisible(Window& window) {
    SDL_Window* sdl = SdlOf(window);
    if (sdl == nullptr) {
        return;
    }
    if (IsVisible(window)) {
        SDL_ShowWindow(sdl);
        // Without a window manager nothing places a window that was shown: put it where it belongs.
        ApplyRect(window);
    } else {
        SDL_HideWindow(sdl);
    }
}

void ApplyTitle(Window& window) {
    if (SDL_Window* sdl = SdlOf(window)) {
        SDL_SetWindowTitle(sdl, window.title.c_str());
    }
}

void Minimize(Window& window) {
    if (SDL_Window* sdl = SdlOf(window)) {
        SDL_MinimizeWindow(sdl);
    }
}

void Restore(Window& window) {
    if (SDL_Window* sdl = SdlOf(window)) {
        SDL_RestoreWindow(sdl);
    }
}

void Raise(Window& window) {
    SDL_Window* sdl = SdlOf(window);
    if (sdl != nullptr && IsVisible(window)) {
        SDL_RaiseWindow(sdl);
    }
}

void Focus(Window& window) {
    SDL_Window* sdl = SdlOf(window);
    if (sdl != nullptr && IsVisible(window)) {
        SDL_SetWindowInputFocus(sdl);
    }
}

// The Direct3D device has taken the window fullscreen. Where the display lacks the mode it asked
// for, SDL covers the screen and the device scales its picture with the aspect kept; telling the
// program the screen's size would give it the wrong aspect for that picture. Win32 tells it the
// mode's size while the device is created, so the stand-in keeps the window as the program made it.
bool HeldFullscreen(const Window& window) {
    SDL_Window* sdl = SdlOf(window);
    return sdl != nullptr && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) != 0;
}

HWND WindowOfId(Uint32 id) { return HwndFromHostWindow(SDL_GetWindowFromID(id)); }

void WindowEvent(const SDL_WindowEvent& event) {
    HWND handle = WindowOfId(event.windowID);
    Window* window = LiveWindowQuietly(handle);
    if (window == nullptr) {
        return;
    }
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            input::FocusGained(handle);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input::FocusLost(handle);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            input::Minimized(handle);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            window->style |= WS_MAXIMIZE;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            window->style &= ~static_cast<DWORD>(WS_MAXIMIZE);
            input::Restored(handle);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (!HeldFullscreen(*window)) {
                int width = event.data1;
                int height = event.data2;
                HoldToLargestWindow(*window, &width, &height);
                input::Resized(handle, width, height);
            }
            break;
        case SDL_WINDOWEVENT_MOVED:
            if (!HeldFullscreen(*window)) {
                input::Moved(handle, event.data1, event.data2);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            input::CloseRequested(handle);
            break;
        default:
            break;
    }
}

int ButtonKey(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return VK_LBUTTON;
        case SDL_BUTTON_RIGHT:
            return VK_RBUTTON;
        case SDL_BUTTON_MIDDLE:
            return VK_MBUTTON;
        default:
            return 0;
    }
}

void TrackCursor(HWND handle, int clientX, int clientY) {
    if (Window* window = LiveWindowQuietly(handle)) {
        POINT origin = ClientOrigin(*window);
        input::SetCursorPosition(origin.x + clientX, origin.y + clientY);
    }
}

void PumpEvents() {
    DeliverTermination();
    if (!SdlVideoStarted()) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                input::Key(VirtualKeyOf(event.key.keysym), event.type == SDL_KEYDOWN, false);
                break;
            case SDL_MOUSEMOTION:
                TrackCursor(WindowOfId(event.motion.windowID), event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                HWND handle = WindowOfId(event.button.windowID);
                TrackCursor(handle, event.button.x, event.button.y);
                input::Button(handle, ButtonKey(event.button.button), event.type == SDL_MOUSEBUTTONDOWN,
                              event.button.x, event.button.y);
                break;
            }
            case SDL_MOUSEWHEEL: {
                int steps = event.wheel.y;
                if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                    steps = -steps;
                }
                // SDL counts steps away from the user as positive, as Win32 does.
                input::Wheel(steps * WHEEL_DELTA);
                break;
            }
            case SDL_WINDOWEVENT:
                WindowEvent(event.window);
                break;
            case SDL_SYSWMEVENT:
                HandleOutsideResize(*event.syswm.msg);
                break;
            default:
                break;
        }
    }
}

void Idle() { WaitWhileNothingShows(); }

int ShowBox(HWND owner, const char* text, const char* caption, UINT type) {
    return ShowSdlMessageBox(owner, text, caption, type);
}

void ShowHostCursor(bool shown) {
    if (SdlVideoStarted()) {
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    }
}

constexpr Host sdlHost = {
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
    .MessageBox = ShowBox,
    .ShowCursor = ShowHostCursor,
    .PerformanceFrequency = MonotonicFrequency,
    .PerformanceCounter = MonotonicCounter,
    .Milliseconds = MonotonicMilliseconds,
    .ScreenSize = ScreenSize,
};

}  // namespace

const Host& CurrentHost() { return sdlHost; }

}  // namespace win32

void SetHostGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}
