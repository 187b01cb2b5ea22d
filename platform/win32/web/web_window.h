// The web host's windows: each stand-in window is a canvas element of the page, inside the
// element with the id "lumaveth-screen" (else the page's body), with the id "lumaveth-window-N".
// Shared by the host (web_host.cpp) and the part of SDL's video interface the OpenGL device calls
// (web_video.cpp, window_api/SDL.h).
#ifndef LUMAVETH_PLATFORM_WIN32_WEB_WEB_WINDOW_H
#define LUMAVETH_PLATFORM_WIN32_WEB_WEB_WINDOW_H

#include <string>

struct SDL_Window {
    int id = 0;
    std::string selector;  // "#lumaveth-window-N"
    int width = 0;         // the canvas's drawing buffer
    int height = 0;
    // The client size the stand-in gives it, kept while fullscreen and while the page shows the
    // canvas smaller.
    int windowedWidth = 0;
    int windowedHeight = 0;
    bool shown = false;
    bool fitted = false;      // the drawing buffer has the smaller size the page shows it at
    bool fullscreen = false;  // the device holds it fullscreen (granted by the browser or not yet)
};

namespace win32::web {

// Makes the canvas (hidden, width x height); null when the page has no document to put it in.
SDL_Window* CreateCanvasWindow(int width, int height, bool shown);
void DestroyCanvasWindow(SDL_Window* window);
// The canvas's drawing buffer and its size on the page, in CSS pixels, as the stand-in gives
// it. The size the page last fitted it to (FitCanvasToPage) coming back from the stand-in changes
// nothing: the canvas keeps its own size to grow back to.
void SetCanvasSize(SDL_Window* window, int width, int height);
// The drawing buffer at the size the page shows the canvas (its style keeps it within the page,
// at most the size the stand-in gave it); that size stays the canvas's own on the page.
void FitCanvasToPage(SDL_Window* window, int width, int height);
void ShowCanvas(SDL_Window* window, bool shown);
void FocusCanvas(SDL_Window* window);
void SetPageTitle(const char* title);
// The screen as the browser reports it, in CSS pixels; false without one.
bool ScreenSize(int* width, int* height);
// The canvas's client area on the screen (its place on the page, and the page's on the screen).
void CanvasScreenPosition(const SDL_Window* window, int* x, int* y);

// The browser's turn: the host lets it run once a frame (after each presented frame) and whenever
// the program's loop goes round without presenting one.
void YieldAfterFrame();
void YieldWhileIdle();

}  // namespace win32::web

#endif
