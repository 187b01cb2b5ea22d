// The SDL2 host on a virtual X display: real windows with the client size asked for, their title
// and icon, the popup frame, a real key, and real message boxes answered by real keys.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/win32/bridge/host_bridge.h"
#include "platform/win32/core/host.h"

namespace {

// File-wide because a window procedure is a plain function with no access to the fixture. The
// fixture does not empty these vectors, so they carry over between tests in one process; a test
// that reads one clears it just before the action it measures.
std::vector<UINT> received;
std::vector<WPARAM> keysDown;
std::vector<WPARAM> keysUp;

// Records first and then hands every message on, so default handling still runs and a message sent
// from inside DefWindowProcA is listed after the one that caused it.
LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    received.push_back(message);
    if (message == WM_KEYDOWN) {
        keysDown.push_back(wParam);
    }
    if (message == WM_KEYUP) {
        keysUp.push_back(wParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Looks at each window from two sides: through the Win32 calls and SDL, and through a second X
// connection that sees what the server really holds. The tests that need a window call
// CreateProgramWindow; TearDown destroys it.
class SdlHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here also skips the test body, but TearDown still runs, which is why it must
        // cope with a null window and a null display.
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no X display";
        }
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof(WNDCLASSEXA);
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hIconSm = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = "DX";
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
    }

    void TearDown() override {
        // The window goes before its class, since Win32 does not unregister a class that still has
        // windows. The class must go too, or the next SetUp could not register "DX" again.
        if (window != nullptr) {
            EXPECT_TRUE(DestroyWindow(window));
        }
        UnregisterClassA("DX", GetModuleHandleA(nullptr));
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }

    // A windowed display as the program makes it: 640 x 480 client, placed at (20, 30), shown.
    void CreateProgramWindow(const char* title) {
        // AdjustWindowRect grows the client rectangle outwards, so left and top turn negative.
        // With a frame of 8 at the sides and bottom and 31 on top it becomes {-8, -31, 648, 488},
        // an outer size of 656 x 519.
        RECT rect = {0, 0, 640, 480};
        AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
        window = CreateWindowExA(0, "DX", title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                 rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        // Adding the negative frame offsets puts the outer corner at (12, -1), which lands the
        // client area at exactly (20, 30).
        SetWindowPos(window, HWND_NOTOPMOST, rect.left + 20, rect.top + 30, rect.right - rect.left,
                     rect.bottom - rect.top, SWP_SHOWWINDOW);
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        SetFocus(window);
        Pump();
    }

    ::Window XWindow() {
        // SDL_GetWindowWMInfo checks the version in the structure, so it has to be filled in
        // before the call. The x11 member is meaningful only while SDL runs on its X11 driver.
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        EXPECT_TRUE(SDL_GetWindowWMInfo(HostWindowFromHwnd(window), &info));
        return info.info.x11.window;
    }

    // Position relative to the root window and size of the X window.
    void XGeometry(int& x, int& y, unsigned& width, unsigned& height) {
        XSync(display, False);
        ::Window root, child;
        int localX, localY;
        unsigned border, depth;
        // The position from XGetGeometry is relative to the parent, which may be a window
        // manager's frame, so it is dropped; translating the window's own (0, 0) to the root gives
        // the place on the screen.
        XGetGeometry(display, XWindow(), &root, &localX, &localY, &width, &height, &border, &depth);
        XTranslateCoordinates(display, XWindow(), root, 0, 0, &x, &y, &child);
    }

    static void Pump() {
        MSG msg;
        // Takes at least 200 ms (20 rounds of 10 ms) even when the queue is empty at once, because
        // X events arrive asynchronously and an empty queue does not mean that nothing more is
        // coming.
        for (int i = 0; i < 20; ++i) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    Display* display = nullptr;
    HWND window = nullptr;
};

// Uses no fixture: it only reads the host table and makes no window, so it is not skipped without
// an X display.
TEST(SdlHostTable, FillsEverySlotAndRefusesNoCall) {
    const win32::Host& host = win32::CurrentHost();
    EXPECT_TRUE(win32::IsComplete(host));
    EXPECT_EQ(host.Refuses, nullptr);
}

TEST_F(SdlHostTest, WindowHasTheClientSizeAndPlaceAsked) {
    CreateProgramWindow("Lumaveth");
    SDL_Window* sdl = HostWindowFromHwnd(window);
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(HwndFromHostWindow(sdl), window);
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL, 0u);
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN, 0u);
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
    XGeometry(x, y, width, height);
    // The X window is the client area alone, so the 656 x 519 outer size must not show up here.
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 30);
    RECT client = {};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
}

TEST_F(SdlHostTest, PopupStyleMakesABorderlessWindowOfTheOuterSize) {
    CreateProgramWindow("Lumaveth");
    RECT outer = {};
    // Read before the style changes: without a frame the X window should fill this whole
    // rectangle, growing from 640 x 480 at (20, 30) to 656 x 519 at (12, -1).
    GetWindowRect(window, &outer);
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_SYSMENU));
    Pump();
    SDL_Window* sdl = HostWindowFromHwnd(window);
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_BORDERLESS, 0u);
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
    XGeometry(x, y, width, height);
    EXPECT_EQ(static_cast<LONG>(width), outer.right - outer.left);
    EXPECT_EQ(static_cast<LONG>(height), outer.bottom - outer.top);
    EXPECT_EQ(x, outer.left);
    EXPECT_EQ(y, outer.top);
}

TEST_F(SdlHostTest, FullscreenTakenByTheDeviceIsNoResizeOfTheProgramsWindow) {
    CreateProgramWindow("Lumaveth fullscreen");
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_SYSMENU));
    Pump();
    RECT before = {};
    GetClientRect(window, &before);
    // Cleared only after the pump, so that size messages from creating and restyling the window
    // are not counted below.
    received.clear();
    // As the OpenGL device does where the display has no mode of the back buffer's size.
    SDL_Window* sdl = HostWindowFromHwnd(window);
    // Calls SDL directly, past SetWindowPos, so the host can learn of the new size only from SDL
    // itself.
    ASSERT_EQ(SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP), 0);
    Pump();
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    // Guards the test's meaning: if the screen were as wide as the client area, the absence of
    // WM_SIZE would prove nothing.
    ASSERT_NE(width, before.right) << "the fullscreen window covers the screen";
    EXPECT_EQ(std::count(received.begin(), received.end(), static_cast<UINT>(WM_SIZE)), 0);
    RECT during = {};
    GetClientRect(window, &during);
    EXPECT_EQ(during.right, before.right);
    EXPECT_EQ(during.bottom, before.bottom);
    SDL_SetWindowFullscreen(sdl, 0);
    Pump();
}

TEST_F(SdlHostTest, TitleAndIconReachTheXWindow) {
    CreateProgramWindow("Lumaveth test title");
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(display, XWindow(), &name));
    EXPECT_STREQ(name, "Lumaveth test title");
    XFree(name);
    SetWindowTextA(window, "Renamed");
    // SDL's connection and ours reach the server separately: on a loaded machine the new title may
    // come a moment after our own round trip, so it is looked for a little while.
    std::string renamed;
    // Waits at most about 2 seconds (100 tries of 20 ms) and stops at the first match; the check
    // after the loop then reports the last title seen.
    for (int attempt = 0; attempt < 100 && renamed != "Renamed"; ++attempt) {
        XSync(display, False);
        ASSERT_TRUE(XFetchName(display, XWindow(), &name));
        renamed = name;
        XFree(name);
        if (renamed != "Renamed") std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(renamed, "Renamed");

    Atom iconAtom = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so 65536 is ample for a 32 x 32 icon, which needs 2 +
    // 1024 = 1026.
    ASSERT_EQ(XGetWindowProperty(display, XWindow(), iconAtom, 0, 1 << 16, False, XA_CARDINAL, &type, &format,
                                 &count, &remaining, &data),
              Success);
    ASSERT_NE(data, nullptr);
    // Xlib returns format 32 items as an array of long, even where long has 64 bits. The property
    // holds width, height and then the ARGB pixels row by row.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    ASSERT_GE(count, 2u);
    unsigned long width = values[0], height = values[1];
    EXPECT_TRUE((width == 32 && height == 32) || (width == 16 && height == 16)) << width << "x" << height;
    ASSERT_EQ(count, 2 + width * height);
    const unsigned long* pixels = values + 2;
    EXPECT_EQ(pixels[0] >> 24, 0u) << "transparent corner";
    // For 32 x 32 this is index 16 * 32 + 16 = 528. The mask below keeps only the alpha byte, as
    // bits above the 32-bit item may be set in a wider long.
    unsigned long centre = pixels[(height / 2) * width + width / 2];
    EXPECT_EQ((centre >> 24) & 0xFF, 0xFFu);
    XFree(data);
}

TEST_F(SdlHostTest, RealKeysBecomeKeyMessages) {
    CreateProgramWindow("Lumaveth keys");
    char command[128];
    // --sync waits until the window has the focus before the key goes down, and the sleep holds
    // the key for 60 ms. Nothing is pumped while the command runs, so the events wait for the loop
    // below.
    std::snprintf(command, sizeof command,
                  "xdotool windowfocus --sync %lu keydown F12 sleep 0.06 keyup F12 2>/dev/null", XWindow());
    keysDown.clear();
    ASSERT_EQ(std::system(command), 0);
    for (int i = 0; i < 50 && keysDown.empty(); ++i) {
        Pump();
    }
    ASSERT_FALSE(keysDown.empty());
    // Only the first entry is compared, since a held key may repeat.
    EXPECT_EQ(keysDown[0], static_cast<WPARAM>(VK_F12));
}

TEST_F(SdlHostTest, KeyHeldWhenTheFocusGoesElsewhereIsReleased) {
    CreateProgramWindow("Lumaveth focus");
    char command[128];
    std::snprintf(command, sizeof command, "xdotool windowfocus --sync %lu keydown h 2>/dev/null", XWindow());
    keysDown.clear();
    keysUp.clear();
    ASSERT_EQ(std::system(command), 0);
    for (int i = 0; i < 50 && keysDown.empty(); ++i) {
        Pump();
    }
    // The virtual-key code of a letter is its capital, whatever the shift state.
    ASSERT_EQ(keysDown, std::vector<WPARAM>{'H'});

    // Another application's window takes the focus while H is still down.
    ::Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 900, 600, 100, 100, 0, 0, 0);
    // The window belongs to the test's own connection, so it is foreign to SDL. It must be mapped
    // before xdotool runs, because X refuses the focus to a window that is not viewable.
    XMapWindow(display, other);
    XSync(display, False);
    std::snprintf(command, sizeof command, "xdotool windowfocus --sync %lu 2>/dev/null", other);
    ASSERT_EQ(std::system(command), 0);
    for (int i = 0; i < 50 && keysUp.empty(); ++i) {
        Pump();
    }
    // Sent only after the wait for keysUp, so the release recorded there came from the focus
    // change; it also keeps H from staying down on the X server for later tests.
    std::system("xdotool keyup h 2>/dev/null");
    EXPECT_EQ(keysUp, std::vector<WPARAM>{'H'});
    EXPECT_EQ(GetFocus(), nullptr);
    XDestroyWindow(display, other);
    XSync(display, False);
}

// Finds the box by its title (UTF8_STRING, which only xwininfo finds), focuses it and presses key.
std::thread AnswerBox(const std::string& caption, const std::string& key) {
    // Must be started before MessageBoxA, which blocks until the box is answered, and joined
    // afterwards. The strings are captured by value because the thread outlives the call. The
    // script looks for the box for about 10 seconds (200 tries of 0.05 s); the caption sits in
    // single quotes, so it must not contain one.
    return std::thread([caption, key] {
        std::string script = "for i in $(seq 200); do id=$(xwininfo -name '" + caption +
                             "' 2>/dev/null | sed -n 's/.*Window id: \\(0x[0-9a-f]*\\).*/\\1/p');"
                             " [ -n \"$id\" ] && break; sleep 0.05; done;"
                             " sleep 0.2; xdotool windowfocus --sync \"$id\" key --delay 80 " +
                             key + " >/dev/null 2>&1";
        std::system(script.c_str());
    });
}

TEST_F(SdlHostTest, RealMessageBoxAnsweredByReturnAndEscape) {
    struct Case {
        const char* key;
        UINT type;
        int answer;
    };
    // Return takes the default button, so MB_DEFBUTTON2 turns the same key from IDYES into IDNO;
    // Escape is expected to give IDNO or IDCANCEL, depending on the buttons.
    const Case cases[] = {
        {"Return", MB_YESNO | MB_ICONQUESTION, IDYES},
        {"Escape", MB_YESNO | MB_ICONQUESTION, IDNO},
        {"Return", MB_YESNO | MB_DEFBUTTON2, IDNO},
        {"Escape", MB_OKCANCEL | MB_ICONERROR, IDCANCEL},
    };
    int number = 0;
    for (const Case& c : cases) {
        // A different title for each box keeps the search by name from finding the previous one.
        std::string caption = "Lumaveth question " + std::to_string(++number);
        std::thread answer = AnswerBox(caption, c.key);
        int chosen = MessageBoxA(nullptr, "Run in fullscreen mode?", caption.c_str(), c.type);
        answer.join();
        EXPECT_EQ(chosen, c.answer) << c.key << " on " << caption;
    }
}

TEST_F(SdlHostTest, MessageBoxOwnedByAWindow) {
    CreateProgramWindow("Lumaveth owner");
    std::thread answer = AnswerBox("Owned box", "Return");
    EXPECT_EQ(MessageBoxA(window, "Texture missing", "Owned box", MB_OK | MB_ICONERROR), IDOK);
    answer.join();
}

TEST(SdlHostWithoutDisplayTest, MessageBoxWritesToStandardErrorAndGivesTheDefault) {
    // The threadsafe style runs the test binary afresh for each child, so no SDL state from
    // earlier tests is inherited, and the environment changes stay in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("SDL_VIDEODRIVER", "x11", 1);
            std::exit(
                MessageBoxA(nullptr, "Run in fullscreen mode?", "Lumaveth", MB_YESNO | MB_ICONQUESTION));
        },
        ::testing::ExitedWithCode(IDYES), "Lumaveth\nRun in fullscreen mode\\?");
    // The answer travels as the exit code. Expecting IDNO shows that the default button decides,
    // not simply the first one.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            setenv("SDL_VIDEODRIVER", "x11", 1);
            std::exit(MessageBoxA(nullptr, "No", "Lumaveth", MB_YESNOCANCEL | MB_DEFBUTTON2));
        },
        ::testing::ExitedWithCode(IDNO), "Lumaveth");
}

}  // namespace
