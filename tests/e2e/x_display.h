// The virtual X display as a person at it sees and uses it: windows found by title, their
// geometry, keys held and released with xdotool, the close button.
#ifndef LUMAVETH_TESTS_E2E_X_DISPLAY_H
#define LUMAVETH_TESTS_E2E_X_DISPLAY_H

#include <X11/Xlib.h>

#include <functional>
#include <string>

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool Open() const { return display != nullptr; }
    // A mapped window whose title (_NET_WM_NAME or WM_NAME) is exactly title; 0 after the timeout.
    Window WaitForWindow(const std::string& title, double timeoutSeconds);
    bool WaitForWindowGone(const std::string& title, double timeoutSeconds);
    // Waits until the middle of the window shows something other than black: the program has built
    // its scene and presented frames, and looks at its keys once per frame from now on.
    bool WaitForPicture(Window window, double timeoutSeconds);
    // The share of black pixels within `radius` of the middle of the window as it shows now (NaN,
    // which no comparison accepts, when it cannot be read): most of the sphere's disc is black in
    // wireframe, almost none of it when solid.
    double BlackShareAroundMiddle(Window window, int radius);
    // The window's client area in root coordinates.
    ScreenRect Geometry(Window window);
    ScreenRect ScreenSize();
    // The window manager's close button: a WM_DELETE_WINDOW message.
    void Close(Window window);
    void Focus(Window window);

private:
    Window Find(Window parent, const std::string& title, int depth);
    std::string Title(Window window);
    // Counts the pixels of the window's client area within `radius` of (centreX, centreY) that
    // `match` accepts as 0xRRGGBB; false when they cannot be read.
    bool CountPixels(Window window, int centreX, int centreY, int radius,
                     const std::function<bool(unsigned long)>& match, int& matched, int& total);
    Display* display = nullptr;
};

// xdotool keydown, a pause, keyup: a key held as a person holds it, for several frames; the pause
// stays below the X auto-repeat delay. (A tap with no pause at all: e2e_xtest_tap, e2e_taps.cpp.)
void HoldKey(const char* keyName, double seconds = 0.2);
void KeyDown(const char* keyName);
void KeyUp(const char* keyName);

#endif
