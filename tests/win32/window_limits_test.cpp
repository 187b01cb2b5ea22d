// Window sizes at the 32-bit limits, as a settings file can ask for them: the frame arithmetic of
// AdjustWindowRect, CreateWindowExA and SetWindowPos saturates instead of overflowing (the
// sanitizer build would abort on an overflow), and a host never shows a window larger than Win32's
// largest tracking size.
#include <gtest/gtest.h>

#include <climits>

#include "platform/win32/headless/headless_host.h"
#include "platform/win32/core/saturating.h"
#include "platform/win32/core/stand_in.h"
#include "platform/win32/core/window_limits.h"
#include "recording_window.h"

namespace {

class WindowLimits : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Install();
        ASSERT_NE(RegisterRecorder(), 0);
    }
};

TEST_F(WindowLimits, AdjustWindowRectHoldsTheFrameAtTheLimits) {
    // WS_OVERLAPPEDWINDOW adds 8 on the left, right and bottom and 31 on top.
    struct Case {
        RECT client;
        RECT outer;
    } cases[] = {
        {{0, 0, 800, 600}, {-8, -31, 808, 608}},
        {{0, 0, INT_MAX, INT_MAX}, {-8, -31, INT_MAX, INT_MAX}},
        {{0, 0, INT_MAX - 8, INT_MAX - 8}, {-8, -31, INT_MAX, INT_MAX}},
        {{0, 0, INT_MIN, INT_MIN}, {-8, -31, INT_MIN + 8, INT_MIN + 8}},
        {{INT_MIN, INT_MIN, 0, 0}, {INT_MIN, INT_MIN, 8, 8}},
    };
    for (const Case& c : cases) {
        RECT rect = c.client;
        ASSERT_TRUE(AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE));
        EXPECT_EQ(rect.left, c.outer.left);
        EXPECT_EQ(rect.top, c.outer.top);
        EXPECT_EQ(rect.right, c.outer.right);
        EXPECT_EQ(rect.bottom, c.outer.bottom);
    }
}

TEST_F(WindowLimits, WindowsOfTheLargestSizesKeepTheirRectanglesInRange) {
    // INT_MIN itself is CW_USEDEFAULT; a settings width of INT_MIN arrives grown by the frame.
    for (int size : {INT_MAX, INT_MAX - 8, INT_MIN + 16, 100000}) {
        SCOPED_TRACE(size);
        HWND window = CreateWindowExA(0, "Recorder", "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                      size, size, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        RECT outer = {};
        RECT client = {};
        ASSERT_TRUE(GetWindowRect(window, &outer));
        ASSERT_TRUE(GetClientRect(window, &client));
        EXPECT_LE(outer.left, outer.right);
        EXPECT_LE(outer.top, outer.bottom);
        EXPECT_GE(client.right, 0);
        EXPECT_GE(client.bottom, 0);
        EXPECT_LE(client.right, size > 0 ? size : 0);
        // The program's SetWindowPos of step 10: the grown rectangle, near the top-left corner.
        EXPECT_TRUE(SetWindowPos(window, nullptr, 12, -1, size, size, SWP_SHOWWINDOW));
        ASSERT_TRUE(GetWindowRect(window, &outer));
        EXPECT_EQ(outer.left, 12);
        EXPECT_EQ(outer.right, size > 0 ? (size > INT_MAX - 12 ? INT_MAX : 12 + size) : 12);
        EXPECT_TRUE(DestroyWindow(window));
    }
}

// Win32 keeps a framed or overlapped top-level window within the largest tracking size when it
// creates or sizes it, so the program sees the limited client area (under Wine a window asked for
// at 100000 x 100000 on a 1024 x 768 screen gets a client area of about that size); a popup
// without a sizing frame is not limited, and without a screen to go by nothing is.
TEST_F(WindowLimits, CreateAndSizeKeepAFramedWindowWithinTheLargestTrackingSize) {
    struct Case {
        DWORD style;
        int screen;  // 0: no screen, else 1024 x 768
        int size;
        int clientWidth;
        int clientHeight;
    } cases[] = {
        {WS_OVERLAPPEDWINDOW, 1, 100000, 1024, 745},
        {WS_OVERLAPPEDWINDOW, 1, INT_MAX, 1024, 745},
        {WS_OVERLAPPEDWINDOW, 1, 700, 684, 661},
        {WS_POPUP, 1, 100000, 100000, 100000},
        {WS_OVERLAPPEDWINDOW, 0, 100000, 100000 - 16, 100000 - 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.screen << " " << c.size);
        headless::SetScreenSize(c.screen ? 1024 : 0, c.screen ? 768 : 0);
        HWND window = CreateWindowExA(0, "Recorder", "", c.style, 0, 0, c.size, c.size, nullptr, nullptr,
                                      nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        RECT client = {};
        ASSERT_TRUE(GetClientRect(window, &client));
        EXPECT_EQ(client.right, c.clientWidth);
        EXPECT_EQ(client.bottom, c.clientHeight);
        // Sized again as the program does after creating it: the same limit.
        ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, c.size, c.size, SWP_NOMOVE));
        ASSERT_TRUE(GetClientRect(window, &client));
        EXPECT_EQ(client.right, c.clientWidth);
        EXPECT_EQ(client.bottom, c.clientHeight);
        EXPECT_TRUE(DestroyWindow(window));
    }
}

// SM_CXMAXTRACK on a 1024 x 768 screen with a sizing border of 8: 1040 x 784 outside, so the
// client area of an overlapped window is at most 1024 x 745 (a caption of 23 and the borders).
TEST_F(WindowLimits, AHostShowsAtMostTheLargestTrackingSize) {
    const win32::WindowSize largest = win32::LargestTrackingSize(1024, 768);
    EXPECT_EQ(largest.width, 1040);
    EXPECT_EQ(largest.height, 784);
    struct Case {
        DWORD style;
        int clientWidth;
        int clientHeight;
        int shownWidth;
        int shownHeight;
    } cases[] = {
        {WS_OVERLAPPEDWINDOW, 800, 600, 800, 600},
        {WS_OVERLAPPEDWINDOW, 100000, 100000, 1024, 745},
        {WS_OVERLAPPEDWINDOW, INT_MAX - 100, 300, 1024, 300},
        {WS_OVERLAPPEDWINDOW, 0, 0, 1, 1},
        {WS_POPUP, 100000, 100000, 1040, 784},
    };
    for (const Case& c : cases) {
        win32::Window window;
        window.style = c.style;
        const RECT frame = win32::FrameOf(c.style, false);
        window.rect = RECT{0, 0, win32::SaturatedAdd(c.clientWidth, frame.right - frame.left),
                           win32::SaturatedAdd(c.clientHeight, frame.bottom - frame.top)};
        const win32::WindowSize shown = win32::HostClientSize(window, 1024, 768);
        EXPECT_EQ(shown.width, c.shownWidth) << c.clientWidth;
        EXPECT_EQ(shown.height, c.shownHeight) << c.clientHeight;
    }
}

}  // namespace
