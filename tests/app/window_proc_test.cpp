// The window procedure's message table: what each message records in keyDown and windowActive,
// what it returns, and which messages go on to the default processing.
#include <array>
#include <cstring>

#include "app/window_proc.h"
#include "display/display.h"
#include "platform/win32/headless/headless_host.h"
#include "tests/app/app_state.h"

namespace {

constexpr LRESULT defaultResult = -12345;  // marks "the result of DefWindowProcA" in the table

struct Row {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int entry;          // the keyDown entry that changes (-1: none may change)
    BYTE entryBefore;   // its value before the message
    BYTE entryAfter;    // its value after
    BYTE activeBefore;  // windowActive before
    BYTE activeAfter;   // and after
    LRESULT result;     // 0, or defaultResult
};

WPARAM Wheel(int delta) { return MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))); }

const Row rows[] = {
    {"KeyDown", WM_KEYDOWN, 'H', 0, 'H', 0, 1, 1, 1, 0},
    {"KeyDownRepeat", WM_KEYDOWN, 'H', 0x40000000, 'H', 1, 1, 1, 1, 0},
    {"KeyUp", WM_KEYUP, VK_F12, 0, VK_F12, 1, 0, 1, 1, 0},
    {"KeyDownLastEntry", WM_KEYDOWN, 255, 0, 255, 0, 1, 1, 1, 0},
    {"KeyDownZero", WM_KEYDOWN, 0, 0, 0, 0, 1, 1, 1, 0},
    {"F13SetsWheelUpEntry", WM_KEYDOWN, VK_F13, 0, 0x7C, 0, 1, 1, 1, 0},
    {"F14UpClearsWheelDownEntry", WM_KEYUP, VK_F14, 0, 0x7D, 1, 0, 1, 1, 0},
    {"KeyDown256Ignored", WM_KEYDOWN, 256, 0, -1, 0, 0, 1, 1, 0},
    {"KeyDownHugeIgnored", WM_KEYDOWN, 0x10000 + 'H', 0, -1, 0, 0, 1, 1, 0},
    {"KeyUp256Ignored", WM_KEYUP, 256, 0, -1, 0, 0, 1, 1, 0},
    {"SysKeyDownNotRecorded", WM_SYSKEYDOWN, 'H', 0x20000000, -1, 0, 0, 1, 1, defaultResult},
    {"LeftButtonDown", WM_LBUTTONDOWN, MK_LBUTTON, 0, VK_LBUTTON, 0, 1, 1, 1, 0},
    {"LeftButtonUp", WM_LBUTTONUP, 0, 0, VK_LBUTTON, 1, 0, 1, 1, 0},
    {"RightButtonDown", WM_RBUTTONDOWN, MK_RBUTTON, 0, VK_RBUTTON, 0, 1, 1, 1, 0},
    {"RightButtonUp", WM_RBUTTONUP, 0, 0, VK_RBUTTON, 1, 0, 1, 1, 0},
    {"MiddleButtonIgnored", WM_MBUTTONDOWN, MK_MBUTTON, 0, -1, 0, 0, 1, 1, defaultResult},

    // One notch (120 to 239 either way after truncation) and nothing else.
    {"Wheel119", WM_MOUSEWHEEL, Wheel(119), 0, -1, 0, 0, 1, 1, defaultResult},
    {"Wheel120", WM_MOUSEWHEEL, Wheel(120), 0, 0x7C, 0, 1, 1, 1, defaultResult},
    {"Wheel239", WM_MOUSEWHEEL, Wheel(239), 0, 0x7C, 0, 1, 1, 1, defaultResult},
    {"Wheel240", WM_MOUSEWHEEL, Wheel(240), 0, -1, 0, 0, 1, 1, defaultResult},
    {"WheelMinus119", WM_MOUSEWHEEL, Wheel(-119), 0, -1, 0, 0, 1, 1, defaultResult},
    {"WheelMinus120", WM_MOUSEWHEEL, Wheel(-120), 0, 0x7D, 0, 1, 1, 1, defaultResult},
    {"WheelMinus239", WM_MOUSEWHEEL, Wheel(-239), 0, 0x7D, 0, 1, 1, 1, defaultResult},
    {"WheelMinus240", WM_MOUSEWHEEL, Wheel(-240), 0, -1, 0, 0, 1, 1, defaultResult},
    {"WheelLowWordIgnored", WM_MOUSEWHEEL, MAKEWPARAM(MK_LBUTTON | MK_SHIFT, 120), 0, 0x7C, 0, 1, 1, 1,
     defaultResult},
    {"WheelEntryNotClearedByWheel", WM_MOUSEWHEEL, Wheel(240), 0, 0x7C, 1, 1, 1, 1, defaultResult},

    // The minimised flag is the high word; activation in the low word does not matter.
    {"ActivateMinimised", WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0, -1, 0, 0, 1, 0, 0},
    {"ActivateActiveButMinimised", WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0, -1, 0, 0, 1, 0, 0},
    {"ActivateActive", WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0, -1, 0, 0, 0, 1, 0},
    {"DeactivateNotMinimised", WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0, -1, 0, 0, 0, 1, 0},
    {"ActivateClick", WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0), 0, -1, 0, 0, 0, 1, 0},

    // Screen saver and monitor power-off are swallowed; only the whole value counts.
    {"ScreenSaveSwallowed", WM_SYSCOMMAND, SC_SCREENSAVE, 0, -1, 0, 0, 1, 1, 0},
    {"MonitorPowerSwallowed", WM_SYSCOMMAND, SC_MONITORPOWER, 0, -1, 0, 0, 1, 1, 0},
    {"OtherSysCommandDefault", WM_SYSCOMMAND, SC_KEYMENU, 0, -1, 0, 0, 1, 1, defaultResult},
    {"ScreenSavePlusOneDefault", WM_SYSCOMMAND, SC_SCREENSAVE + 1, 0, -1, 0, 0, 1, 1, defaultResult},

    // Without a scene a size changes nothing, and it never touches windowActive.
    {"SizeWithoutScene", WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480), -1, 0, 0, 1, 1, 0},
    {"SizeMinimisedKeepsActive", WM_SIZE, SIZE_MINIMIZED, 0, -1, 0, 0, 1, 1, 0},

    {"OtherMessageDefault", WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), -1, 0, 0, 1, 1, defaultResult},
};

class WindowProcTest : public AppStateTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = WindowProc;
        windowClass.lpszClassName = "WindowProcTest";
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        window = CreateWindowExA(0, "WindowProcTest", "test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        DestroyWindow(window);
        UnregisterClassA("WindowProcTest", nullptr);
        AppStateTest::TearDown();
    }

    // The messages waiting in the queue, removed.
    std::vector<MSG> DrainQueue() {
        std::vector<MSG> messages;
        MSG msg = {};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            messages.push_back(msg);
        }
        return messages;
    }

    HWND window = nullptr;
};

TEST_F(WindowProcTest, MessageTable) {
    ASSERT_EQ(scene, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetAppState();
        if (row.entry >= 0) {
            keyDown[row.entry] = row.entryBefore;
        }
        windowActive = row.activeBefore;
        std::array<BYTE, 256> expectedKeys;
        std::memcpy(expectedKeys.data(), keyDown, sizeof(keyDown));
        if (row.entry >= 0) {
            expectedKeys[row.entry] = row.entryAfter;
        }
        const LRESULT expectedResult =
            row.result == defaultResult ? DefWindowProcA(window, row.message, row.wParam, row.lParam) : 0;
        DrainQueue();  // whatever the default processing posted

        EXPECT_EQ(WindowProc(window, row.message, row.wParam, row.lParam), expectedResult);
        EXPECT_EQ(std::memcmp(expectedKeys.data(), keyDown, sizeof(keyDown)), 0);
        EXPECT_EQ(windowActive, row.activeAfter);
        EXPECT_TRUE(DrainQueue().empty());
    }
}

TEST_F(WindowProcTest, CloseRequestPostsQuitWithCodeZero) {
    EXPECT_EQ(WindowProc(window, WM_CLOSE, 0, 0), 0);
    const std::vector<MSG> posted = DrainQueue();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(posted[0].wParam, 0u);
    // The window itself stays until the display is torn down.
    EXPECT_TRUE(IsWindow(window));
}

// Alt+F4 reaches WM_CLOSE through the default processing, while F4 itself is never recorded.
TEST_F(WindowProcTest, AltF4ClosesThroughDefaultProcessing) {
    SetFocus(window);
    headless::PressSysKey(VK_F4);
    headless::ReleaseSysKey(VK_F4);
    MSG msg = {};
    bool quit = false;
    for (int i = 0; i < 20 && !quit; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    EXPECT_TRUE(quit);
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(keyDown[VK_F4], 0);
    EXPECT_EQ(keyDown[VK_MENU], 0);
}

}  // namespace
