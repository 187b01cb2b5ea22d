// The virtual X display as the tests see it: windows found by title, what they show read back
// through Xlib, and keys and focus given through xdotool.
#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <string>

#include "program_runner.h"

namespace {

// Xlib's default handler ends the process. With this one the failed call reports to its caller
// instead, as XGetWindowAttributes does with 0 in Geometry. The handler applies to the whole
// process, not to one connection.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Returns once xdotool has ended. The arguments reach a shell unquoted, so pass plain key names
// and window numbers. A failure is not reported here; it shows up later as a wait that times out.
void Xdotool(const std::string& arguments) {
    std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    int ignored = std::system(command.c_str());
    (void)ignored;
}

}  // namespace

XSession::XSession() {
    // Null when the server named by DISPLAY cannot be reached. The destructor allows for that, but
    // the methods below use the connection unchecked.
    display = XOpenDisplay(nullptr);
    // Windows come and go while we look at them; a BadWindow must not end the test.
    XSetErrorHandler(IgnoreXErrors);
}

XSession::~XSession() {
    if (display) XCloseDisplay(display);
}

// Prefers the UTF-8 title and falls back to the older WM_NAME when that is missing or empty. The
// length 1024 is in 32-bit units, so up to 4096 bytes are read.
std::string XSession::Title(Window window) {
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        if (!title.empty()) return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// Searches depth first, looking at the children of parent and then depth levels further down; 0
// means the children alone. Levels are needed because a window manager may put a program's window
// inside a frame of its own. A parent that has vanished gives 0.
Window XSession::Find(Window parent, const std::string& title, int depth) {
    Window root = 0, parentOut = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            Title(children[i]) == title) {
            // Hidden windows do not match, but the windows below them are still searched.
            found = children[i];
        } else if (depth > 0) {
            found = Find(children[i], title, depth - 1);
        }
    }
    if (children) XFree(children);
    return found;
}

Window XSession::WaitForWindow(const std::string& title, double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        Window window = Find(DefaultRootWindow(display), title, 2);
        if (window) return window;
        SleepSeconds(0.05);
    }
    return 0;
}

// Gone means no longer viewable within the levels searched, so a window that was merely unmapped
// counts too.
bool XSession::WaitForWindowGone(const std::string& title, double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!Find(DefaultRootWindow(display), title, 2)) return true;
        SleepSeconds(0.05);
    }
    return false;
}

bool XSession::WaitForPicture(Window window, double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        ScreenRect rect = Geometry(window);
        // Keeps the 16 x 16 sample inside the window: at 640 x 480 it starts at (312, 232).
        if (rect.width > 16 && rect.height > 16) {
            XImage* image = XGetImage(display, window, rect.width / 2 - 8, rect.height / 2 - 8, 16, 16,
                                      AllPlanes, ZPixmap);
            // The read can fail while the window is not fully on the screen; that just means
            // another try.
            if (image) {
                bool drawn = false;
                // One pixel that is not black is enough. The mask drops the top byte, which may
                // hold bits that are no colour.
                for (int y = 0; y < 16 && !drawn; ++y)
                    for (int x = 0; x < 16 && !drawn; ++x) drawn = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
                XDestroyImage(image);
                if (drawn) return true;
            }
        }
        SleepSeconds(0.05);
    }
    return false;
}

// Counts over a disc, not the square that is read: radius 1 reads 3 x 3 pixels but counts 5, as
// each corner has 1 + 1 > 1. On false both counts are 0.
bool XSession::CountPixels(Window window, int centreX, int centreY, int radius,
                           const std::function<bool(unsigned long)>& match, int& matched, int& total) {
    matched = total = 0;
    const ScreenRect rect = Geometry(window);
    const int left = centreX - radius, top = centreY - radius, side = 2 * radius + 1;
    // XGetImage does not clip to the window but fails, so a disc that reaches over an edge is
    // refused before asking.
    if (radius < 0 || left < 0 || top < 0 || left + side > rect.width || top + side > rect.height)
        return false;
    XImage* image = XGetImage(display, window, left, top, static_cast<unsigned>(side),
                              static_cast<unsigned>(side), AllPlanes, ZPixmap);
    if (!image) return false;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if ((x - radius) * (x - radius) + (y - radius) * (y - radius) > radius * radius) continue;
            ++total;
            matched += match(XGetPixel(image, x, y) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return true;
}

// Black means each channel below 16, so 0x0F0F0F counts and 0x100000 does not. A failed read gives
// NaN, which fails both a "less than" and a "greater than" check, where 0 could pass for a picture
// without black.
double XSession::BlackShareAroundMiddle(Window window, int radius) {
    const auto black = [](unsigned long rgb) {
        return (rgb >> 16 & 0xFF) < 16 && (rgb >> 8 & 0xFF) < 16 && (rgb & 0xFF) < 16;
    };
    const ScreenRect rect = Geometry(window);
    int matched = 0, total = 0;
    if (!CountPixels(window, rect.width / 2, rect.height / 2, radius, black, matched, total) || total == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(matched) / total;
}

ScreenRect XSession::Geometry(Window window) {
    ScreenRect rect;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return rect;
    Window child = 0;
    // The position in the attributes is relative to the parent, which may be a window manager's
    // frame, so the window's own origin is translated to the root instead.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rect.x, &rect.y, &child);
    rect.width = attributes.width;
    rect.height = attributes.height;
    return rect;
}

// These are the sizes from when the connection was opened; a later change of display mode does not
// show here.
ScreenRect XSession::ScreenSize() {
    ScreenRect rect;
    rect.width = DisplayWidth(display, DefaultScreen(display));
    rect.height = DisplayHeight(display, DefaultScreen(display));
    return rect;
}

// Asks as a window manager's close button does: the program gets a message and decides itself how
// to end, and its connection is not cut.
void XSession::Close(Window window) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    // Nothing here waits for a reply, so without the flush the request could stay in Xlib's
    // buffer.
    XFlush(display);
}

// Must come before the keys: they name no window and go to whichever has the focus. --sync waits
// until the focus has really moved.
void XSession::Focus(Window window) { Xdotool("windowfocus --sync " + std::to_string(window)); }

void KeyDown(const char* keyName) { Xdotool(std::string("keydown ") + keyName); }
void KeyUp(const char* keyName) { Xdotool(std::string("keyup ") + keyName); }

// A key pressed by xdotool stays down after xdotool has ended, so each KeyDown needs its KeyUp.
void HoldKey(const char* keyName, double seconds) {
    KeyDown(keyName);
    SleepSeconds(seconds);
    KeyUp(keyName);
}
