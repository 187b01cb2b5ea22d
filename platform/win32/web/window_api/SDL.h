// The part of SDL2's video interface that the OpenGL device calls, in the browser: declared here
// with SDL2's names, types and values and served by the web host (web_video.cpp) over one canvas
// and its WebGL 2 context. Nothing else of SDL exists in the web build.
//
// [X] windows: the one canvas of the page behind each stand-in window; position 0, 0
// [X] GL contexts: a WebGL 2 context of the canvas (OpenGL ES 3.0); make current, swap (the
//     browser's turn, until the page's next animation frame)
// [ ] swap intervals: every swap waits for the page's next frame
// [X] displays: one, the screen as the browser reports it, with that one mode
// [X] fullscreen: the browser's fullscreen of the canvas
// [ ] more than one display, display mode changes (a page cannot change the screen's mode)
#ifndef LUMAVETH_PLATFORM_WIN32_WEB_WINDOW_API_SDL_H
#define LUMAVETH_PLATFORM_WIN32_WEB_WINDOW_API_SDL_H

#include <cstdint>

using Uint32 = std::uint32_t;

struct SDL_Window;
using SDL_GLContext = void*;

struct SDL_Rect {
    int x, y;
    int w, h;
};

struct SDL_DisplayMode {
    Uint32 format;
    int w;
    int h;
    int refresh_rate;
    void* driverdata;
};

constexpr Uint32 SDL_INIT_VIDEO = 0x00000020u;
constexpr Uint32 SDL_WINDOW_FULLSCREEN = 0x00000001u;
constexpr Uint32 SDL_WINDOW_OPENGL = 0x00000002u;
constexpr Uint32 SDL_WINDOW_HIDDEN = 0x00000008u;
constexpr Uint32 SDL_WINDOW_FULLSCREEN_DESKTOP = SDL_WINDOW_FULLSCREEN | 0x00001000u;

// The pixel format of the screen: SDL_PIXELFORMAT_RGB888, 24 bits in 32.
constexpr Uint32 SDL_PIXELFORMAT_RGB888 = 0x16161804u;
#define SDL_BITSPERPIXEL(format) (((format) >> 8) & 0xFF)

int SDL_InitSubSystem(Uint32 flags);
void SDL_QuitSubSystem(Uint32 flags);
Uint32 SDL_WasInit(Uint32 flags);
const char* SDL_GetError();
void SDL_PumpEvents();

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags);
void SDL_DestroyWindow(SDL_Window* window);
void SDL_GetWindowPosition(SDL_Window* window, int* x, int* y);
int SDL_GetWindowDisplayIndex(SDL_Window* window);
int SDL_SetWindowDisplayMode(SDL_Window* window, const SDL_DisplayMode* mode);
int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags);

int SDL_GetNumVideoDisplays();
int SDL_GetNumDisplayModes(int displayIndex);
int SDL_GetDisplayMode(int displayIndex, int modeIndex, SDL_DisplayMode* mode);
int SDL_GetDesktopDisplayMode(int displayIndex, SDL_DisplayMode* mode);
int SDL_GetCurrentDisplayMode(int displayIndex, SDL_DisplayMode* mode);
int SDL_GetDisplayBounds(int displayIndex, SDL_Rect* rect);

SDL_GLContext SDL_GL_CreateContext(SDL_Window* window);
void SDL_GL_DeleteContext(SDL_GLContext context);
int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context);
SDL_Window* SDL_GL_GetCurrentWindow();
SDL_GLContext SDL_GL_GetCurrentContext();
void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h);
// The attributes a WebGL 2 context has anyway: OpenGL ES 3.0 (setting them changes nothing).
enum SDL_GLattr {
    SDL_GL_CONTEXT_MAJOR_VERSION = 17,
    SDL_GL_CONTEXT_MINOR_VERSION = 18,
    SDL_GL_CONTEXT_PROFILE_MASK = 21,
};
constexpr int SDL_GL_CONTEXT_PROFILE_ES = 0x0004;
int SDL_GL_SetAttribute(SDL_GLattr attribute, int value);
int SDL_GL_SetSwapInterval(int interval);
void SDL_GL_SwapWindow(SDL_Window* window);

#endif
