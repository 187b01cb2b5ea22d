// Windows of the stand-in: the messages of creation, showing, activation and destruction in
// Win32's order, frame metrics and client sizes, style and position changes, titles.
#include <gtest/gtest.h>

#include "platform/win32/core/host.h"
#include "platform/win32/headless/headless_host.h"
#include "recording_window.h"

namespace {

using Order = std::vector<UINT>;

// Drives the window calls and checks both their results and the messages that reach the window
// procedure, in order. The fixture installs the headless host first and registers the recorder
// class afterwards, because an install forgets registered classes. Tests typically create a
// window, clear the shared record so that creation messages do not mix with the step under test,
// act, and compare what was recorded. Input from the host, such as a resize or a key press, is
// followed by Drain before the record is read.
class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Install();
        ClearReceived();
        ASSERT_NE(RegisterRecorder(), 0);
    }
};

// The rectangle starts at -1 so that a call which writes nothing cannot pass for an empty client
// area. The check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
// value.
RECT ClientOf(HWND window) {
    RECT rect = {-1, -1, -1, -1};
    EXPECT_TRUE(GetClientRect(window, &rect));
    return rect;
}

TEST_F(WindowsTest, HiddenWindowReceivesCreationMessagesInOrder) {
    // The outer size for an 800 x 600 client area: 800 + 8 + 8 = 816 and 600 + 31 + 8 = 639.
    HWND window = CreateRecorderWindow(816, 639);
    ASSERT_NE(window, nullptr);
    // WM_SIZE and WM_MOVE arrive even though the window is hidden; what is absent are the show,
    // activation and focus messages.
    EXPECT_EQ(ReceivedOrder(), (Order{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    Received size = ReceivedOf(WM_SIZE).at(0);
    EXPECT_EQ(size.window, window);
    EXPECT_EQ(size.wParam, static_cast<WPARAM>(SIZE_RESTORED));
    EXPECT_EQ(LOWORD(size.lParam), 800);
    EXPECT_EQ(HIWORD(size.lParam), 600);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(headless::Windows(), std::vector<HWND>{window});
}

TEST_F(WindowsTest, VisibleWindowIsShownActivatedAndFocusedAfterCreation) {
    HWND window = CreateRecorderWindow(816, 639, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    // The first four messages are those of a hidden window; showing comes after them, and focus
    // comes last, once the window is active.
    EXPECT_EQ(ReceivedOrder(), (Order{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                                      WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(ReceivedOf(WM_SHOWWINDOW).at(0).wParam, static_cast<WPARAM>(TRUE));
    EXPECT_EQ(ReceivedOf(WM_ACTIVATE).at(0).wParam, static_cast<WPARAM>(WA_ACTIVE));
    EXPECT_EQ(GetFocus(), window);
    EXPECT_EQ(headless::FocusedWindow(), window);
}

// Records before it refuses, so the refused message itself appears in the order. For WM_CREATE the
// refusal is -1; 0 would let the creation go on.
LRESULT CALLBACK RefusingCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    RecordingProcedure(window, message, wParam, lParam);
    return message == WM_CREATE ? -1 : DefWindowProcA(window, message, wParam, lParam);
}

// WM_NCCREATE is refused with FALSE (0), the very value that means success for WM_CREATE, hence a
// separate procedure.
LRESULT CALLBACK RefusingNcCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    RecordingProcedure(window, message, wParam, lParam);
    return message == WM_NCCREATE ? FALSE : DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowsTest, ProcedureCanRefuseTheCreation) {
    struct Case {
        WNDPROC procedure;
        Order expected;
    };
    // The teardown mirrors how far creation got: after a refused WM_CREATE both destroy messages
    // follow, but after a refused WM_NCCREATE the window gets WM_NCDESTROY without WM_DESTROY.
    const Case cases[] = {
        {RefusingCreate, Order{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
        {RefusingNcCreate, Order{WM_NCCREATE, WM_NCDESTROY}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty host, so the same class name can be registered with
        // another procedure and the window list checked below holds nothing from before.
        headless::Install();
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof(WNDCLASSEXA);
        windowClass.lpfnWndProc = c.procedure;
        windowClass.lpszClassName = "Refusing";
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        ClearReceived();
        EXPECT_EQ(CreateWindowExA(0, "Refusing", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(ReceivedOrder(), c.expected);
        EXPECT_TRUE(headless::Windows().empty());
        // The class has no window left, so it can go.
        EXPECT_TRUE(UnregisterClassA("Refusing", nullptr));
    }
}

TEST_F(WindowsTest, CreationFailsOnDemand) {
    // The requested failure is used up by one call: the first creation fails before any message is
    // sent, and the second succeeds.
    headless::FailNext(headless::Failure::CreateWindowEx);
    EXPECT_EQ(CreateRecorderWindow(), nullptr);
    EXPECT_TRUE(ReceivedMessages().empty());
    EXPECT_NE(CreateRecorderWindow(), nullptr);
}

TEST_F(WindowsTest, DestroyingTheActiveWindowDeactivatesItFirst) {
    HWND window = CreateRecorderWindow(816, 639, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    ClearReceived();
    EXPECT_TRUE(DestroyWindow(window));
    // The window is hidden first, then deactivated, then loses the focus, and only after that is
    // it destroyed, so its procedure handles WM_KILLFOCUS while the window still exists.
    EXPECT_EQ(ReceivedOrder(), (Order{WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS,
                                      WM_DESTROY, WM_NCDESTROY}));
    // The low word holds the activation state; the high word of this wParam is the minimized flag.
    EXPECT_EQ(LOWORD(ReceivedOf(WM_ACTIVATE).at(0).wParam), WA_INACTIVE);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_TRUE(headless::Windows().empty());
    EXPECT_FALSE(DestroyWindow(window));
}

TEST_F(WindowsTest, HiddenWindowIsDestroyedWithTwoMessages) {
    HWND window = CreateRecorderWindow();
    ClearReceived();
    EXPECT_TRUE(DestroyWindow(window));
    // A window that was not shown was not activated either, so there is no hiding, deactivation or
    // focus loss to report.
    EXPECT_EQ(ReceivedOrder(), (Order{WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WindowsTest, DestroyFailsOnDemandAndKeepsTheWindow) {
    HWND window = CreateRecorderWindow();
    headless::FailNext(headless::Failure::DestroyWindow);
    ClearReceived();
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(ReceivedMessages().empty());
    // The refusal leaves the window fully usable: the same handle can be destroyed by the next
    // call.
    EXPECT_TRUE(DestroyWindow(window));
}

TEST_F(WindowsTest, CloseThroughDefWindowProcDestroysTheWindow) {
    HWND window = CreateRecorderWindow();
    ClearReceived();
    // SendMessageA returns after the procedure has run, so the window is already gone on the next
    // line and no Drain is needed.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(ReceivedOrder(), (Order{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WindowsTest, AdjustWindowRectAddsTheFrameOfTheStyle) {
    struct Case {
        DWORD style;
        BOOL menu;
        RECT expected;
    };
    // The frame is the border plus, on top, a caption of 23 and a menu bar of 20. With a sizing
    // border of 8 the top is 8 + 23 = 31, or 51 with a menu; with the fixed border of 3 it is 26.
    // A plain WS_BORDER adds 1 on each side, and WS_SYSMENU on a popup without a caption adds
    // nothing.
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, FALSE, {-8, -31, 808, 608}},
        {WS_OVERLAPPEDWINDOW, TRUE, {-8, -51, 808, 608}},
        {WS_CAPTION | WS_SYSMENU, FALSE, {-3, -26, 803, 603}},
        {WS_POPUP | WS_BORDER, FALSE, {-1, -1, 801, 601}},
        {WS_POPUP, FALSE, {0, 0, 800, 600}},
        {WS_POPUP | WS_VISIBLE | WS_SYSMENU, FALSE, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        RECT rect = {0, 0, 800, 600};
        EXPECT_TRUE(AdjustWindowRect(&rect, c.style, c.menu));
        EXPECT_EQ(rect.left, c.expected.left) << std::hex << c.style;
        EXPECT_EQ(rect.top, c.expected.top) << std::hex << c.style;
        EXPECT_EQ(rect.right, c.expected.right) << std::hex << c.style;
        EXPECT_EQ(rect.bottom, c.expected.bottom) << std::hex << c.style;
    }
    EXPECT_FALSE(AdjustWindowRect(nullptr, WS_OVERLAPPEDWINDOW, FALSE));
}

TEST_F(WindowsTest, ClientAreaIsTheOuterSizeLessTheFrame) {
    struct Size {
        LONG cx;
        LONG cy;
    };
    const Size sizes[] = {{640, 480}, {800, 600}, {1024, 768}, {1, 1}};
    for (Size size : sizes) {
        // A round trip: the frame added here must be exactly what the client area loses again. The
        // 1 x 1 case gives an outer size of 17 x 40.
        RECT grown = {0, 0, size.cx, size.cy};
        AdjustWindowRect(&grown, WS_OVERLAPPEDWINDOW, FALSE);
        HWND window = CreateRecorderWindow(grown.right - grown.left, grown.bottom - grown.top);
        RECT client = ClientOf(window);
        EXPECT_EQ(client.left, 0);
        EXPECT_EQ(client.top, 0);
        EXPECT_EQ(client.right, size.cx);
        EXPECT_EQ(client.bottom, size.cy);
        DestroyWindow(window);
    }
    // An outer size smaller than the frame leaves no client area, not a negative one.
    HWND tiny = CreateRecorderWindow(10, 10);
    RECT client = ClientOf(tiny);
    EXPECT_EQ(client.right, 0);
    EXPECT_EQ(client.bottom, 0);
}

TEST_F(WindowsTest, DefaultPositionAndOverlappedStyleBits) {
    HWND window = CreateRecorderWindow(816, 639);
    RECT rect = {};
    ASSERT_TRUE(GetWindowRect(window, &rect));
    // The host chooses the default position, so the test only asks that it is not negative; the
    // requested size must be kept exactly.
    EXPECT_GE(rect.left, 0);
    EXPECT_GE(rect.top, 0);
    EXPECT_EQ(rect.right - rect.left, 816);
    EXPECT_EQ(rect.bottom - rect.top, 639);
    // Win32 gives every overlapped window a caption and WS_CLIPSIBLINGS.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)),
              static_cast<DWORD>(WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS));
}

TEST_F(WindowsTest, PopupStyleMakesTheWholeWindowClientAndVisibleShowsIt) {
    HWND window = CreateRecorderWindow(816, 639);
    // The style change alone recomputes the client area: without a frame it grows from 800 x 600
    // to the full outer 816 x 639, with no SetWindowPos in between.
    LONG previous = SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_SYSMENU));
    EXPECT_EQ(static_cast<DWORD>(previous), static_cast<DWORD>(WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS));
    // WS_POPUP 0x80000000, WS_VISIBLE 0x10000000 and WS_SYSMENU 0x00080000. The new style replaces
    // the old one whole, so WS_CLIPSIBLINGS is gone.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), 0x90080000u);
    RECT client = ClientOf(window);
    EXPECT_EQ(client.right, 816);
    EXPECT_EQ(client.bottom, 639);
}

TEST_F(WindowsTest, SetWindowPosMovesSizesShowsAndActivates) {
    RECT grown = {0, 0, 800, 600};
    AdjustWindowRect(&grown, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateRecorderWindow(grown.right - grown.left, grown.bottom - grown.top);
    ClearReceived();
    // The frame offsets are negative, so the outer corner lands at -8 + 20 = 12 and -31 + 30 = -1,
    // which puts the client area at 20, 30.
    ASSERT_TRUE(SetWindowPos(window, HWND_NOTOPMOST, grown.left + 20, grown.top + 30,
                             grown.right - grown.left, grown.bottom - grown.top, SWP_SHOWWINDOW));
    RECT rect = {};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 12);
    EXPECT_EQ(rect.top, -1);
    EXPECT_EQ(rect.right, 12 + 816);
    EXPECT_EQ(rect.bottom, -1 + 639);
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE, 0);
    // The size is unchanged, so there is no WM_SIZE. Showing through SWP_SHOWWINDOW also sends no
    // WM_SHOWWINDOW, unlike ShowWindow.
    EXPECT_EQ(ReceivedOrder(),
              (Order{WM_WINDOWPOSCHANGED, WM_MOVE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
    // WM_MOVE gives the client area's screen position.
    Received move = ReceivedOf(WM_MOVE).at(0);
    // The coordinates are signed 16-bit halves; without the cast a negative position would read as
    // a large positive one.
    EXPECT_EQ(static_cast<short>(LOWORD(move.lParam)), 20);
    EXPECT_EQ(static_cast<short>(HIWORD(move.lParam)), 30);
    EXPECT_EQ(GetFocus(), window);

    ClearReceived();
    // SWP_NOMOVE makes the call ignore the 0, 0 position, so the left edge stays at 12 and no
    // WM_MOVE is sent.
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER));
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 12);
    EXPECT_EQ(rect.right - rect.left, 400);
    Received size = ReceivedOf(WM_SIZE).at(0);
    // WM_SIZE carries the client size, not the outer one: the frame takes 8 + 8 across and 31 + 8
    // down, leaving 384 x 261.
    EXPECT_EQ(LOWORD(size.lParam), 400 - 16);
    EXPECT_EQ(HIWORD(size.lParam), 300 - 39);
    EXPECT_TRUE(ReceivedOf(WM_MOVE).empty());

    ClearReceived();
    // With both flags set, the 5, 5 and the zero size are ignored; a zero size taken literally
    // would collapse the window.
    ASSERT_TRUE(SetWindowPos(window, nullptr, 5, 5, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER));
    EXPECT_TRUE(ReceivedOf(WM_SIZE).empty());
    EXPECT_TRUE(ReceivedOf(WM_MOVE).empty());
}

TEST_F(WindowsTest, ShowWindowReturnsThePreviousVisibility) {
    HWND window = CreateRecorderWindow();
    ClearReceived();
    // The result is the visibility before the call, not success: FALSE here means that the window
    // was hidden.
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_EQ(ReceivedOrder(),
              (Order{WM_SHOWWINDOW, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
    ClearReceived();
    EXPECT_TRUE(ShowWindow(window, SW_SHOW));
    // Showing a window that is already visible and active changes nothing, so it must not repeat
    // the activation messages.
    EXPECT_TRUE(ReceivedMessages().empty());
    EXPECT_TRUE(ShowWindow(window, SW_HIDE));
    EXPECT_EQ(ReceivedOf(WM_SHOWWINDOW).at(0).wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE, 0);
    // Hiding the focused window gives up the focus, and with no other window nobody receives it.
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowsTest, FocusMovesBetweenWindows) {
    HWND first = CreateRecorderWindow(816, 639, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND second = CreateRecorderWindow(816, 639, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Creating a second visible window takes the focus from the first.
    EXPECT_EQ(GetFocus(), second);
    ClearReceived();
    EXPECT_TRUE(SetForegroundWindow(first));
    // SetForegroundWindow has already moved the focus, so SetFocus reports the same window as the
    // previous holder and sends nothing more. This is why exactly one WM_KILLFOCUS and one
    // WM_SETFOCUS are expected below.
    EXPECT_EQ(SetFocus(first), first);
    EXPECT_EQ(GetFocus(), first);
    std::vector<Received> kill = ReceivedOf(WM_KILLFOCUS);
    ASSERT_EQ(kill.size(), 1u);
    EXPECT_EQ(kill[0].window, second);
    std::vector<Received> set = ReceivedOf(WM_SETFOCUS);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].window, first);
    EXPECT_EQ(SetFocus(second), first);
    EXPECT_EQ(headless::FocusedWindow(), second);
    // Null takes the focus away from every window and still returns the one that had it.
    EXPECT_EQ(SetFocus(nullptr), second);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowsTest, TitleIsKeptAndTruncatedOnRead) {
    HWND window = CreateRecorderWindow();
    EXPECT_TRUE(SetWindowTextA(window, "Lumaveth"));
    char text[64] = {};
    EXPECT_EQ(GetWindowTextA(window, text, sizeof text), 8);
    EXPECT_STREQ(text, "Lumaveth");
    char shortBuffer[5] = {};
    // Five bytes hold four characters and the terminating zero. The result counts the characters
    // copied, not the full length of 8.
    EXPECT_EQ(GetWindowTextA(window, shortBuffer, sizeof shortBuffer), 4);
    EXPECT_STREQ(shortBuffer, "Luma");
}

TEST_F(WindowsTest, CallsOnAnInvalidHandleFail) {
    // A destroyed window gives a handle that was once valid, the case in which a stale lookup
    // would be most likely to succeed.
    HWND window = CreateRecorderWindow();
    DestroyWindow(window);
    RECT rect = {};
    // Not empty at the start, so the check below proves that the failing GetWindowTextA clears the
    // buffer.
    char text[8] = "x";
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_FALSE(GetClientRect(window, &rect));
    EXPECT_FALSE(GetWindowRect(window, &rect));
    EXPECT_FALSE(SetWindowPos(window, nullptr, 0, 0, 1, 1, 0));
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_FALSE(SetForegroundWindow(window));
    EXPECT_EQ(SetFocus(window), nullptr);
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), 0);
    EXPECT_EQ(SetWindowLongA(window, GWL_STYLE, WS_POPUP), 0);
    EXPECT_FALSE(SetWindowTextA(window, "x"));
    EXPECT_EQ(GetWindowTextA(window, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(GetLastError(), 1400u);  // ERROR_INVALID_WINDOW_HANDLE
}

TEST_F(WindowsTest, HostResizeSendsSizeWithTheNewClientArea) {
    HWND window = CreateRecorderWindow(816, 639, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ClearReceived();
    // The host gives the size of the client area, so 1024 x 768 arrives unchanged in WM_SIZE and
    // the frame comes on top of it.
    headless::Resize(1024, 768);
    Drain();
    std::vector<Received> sizes = ReceivedOf(WM_SIZE);
    // One resize must give one message; a second WM_SIZE would make a program handle the same
    // change twice.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, static_cast<WPARAM>(SIZE_RESTORED));
    EXPECT_EQ(LOWORD(sizes[0].lParam), 1024);
    EXPECT_EQ(HIWORD(sizes[0].lParam), 768);
    RECT client = ClientOf(window);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
}

}  // namespace

namespace {

// Uses no fixture, so the table is checked as it stands and the test calls Install itself before
// it asks for a failure.
TEST(HeadlessHostTable, FillsEverySlotAndRefusesOnlyWhatATestAsked) {
    const win32::Host& host = win32::CurrentHost();
    EXPECT_TRUE(win32::IsComplete(host));
    ASSERT_NE(host.Refuses, nullptr);
    headless::Install();
    headless::FailNext(headless::Failure::DestroyWindow);
    // Asking about a different call must not use up the failure that waits for DestroyWindow.
    EXPECT_FALSE(host.Refuses(win32::RefusableCall::CreateWindowEx));
    EXPECT_TRUE(host.Refuses(win32::RefusableCall::DestroyWindow));
    EXPECT_FALSE(host.Refuses(win32::RefusableCall::DestroyWindow)) << "once only";
}

// Leaves one of each kind of state behind: a window and its class, a held key, a posted message, a
// pending quit, a hidden cursor and a font. It then installs the host again and looks for remains
// of each.
TEST_F(WindowsTest, InstallForgetsEveryPartOfTheProcess) {
    HWND window = CreateRecorderWindow();
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    // Pressed and deliberately not released, so the key is still down when the host is installed
    // again.
    headless::PressKey('A');
    Drain();
    ASSERT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
    PostQuitMessage(3);
    // Takes the display count from 0 to -1, so reading 0 after the install shows a real reset.
    ShowCursor(FALSE);
    HFONT font = CreateFontA(25, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    ASSERT_NE(font, nullptr);

    headless::Install();

    EXPECT_TRUE(headless::Windows().empty());
    EXPECT_FALSE(IsWindow(window));
    MSG msg = {};
    // Both the posted WM_CLOSE and the quit request must be gone; a surviving quit would come out
    // here as WM_QUIT.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "message " << msg.message;
    EXPECT_EQ(headless::CursorDisplayCount(), 0);
    LOGFONTA description = {};
    EXPECT_EQ(GetObjectA(font, sizeof(description), &description), 0);
    // The class is gone, a new window gets a handle of its own, and 'A' is no longer held.
    ASSERT_NE(RegisterRecorder(), 0);
    HWND next = CreateRecorderWindow();
    ASSERT_NE(next, nullptr);
    // The old handle must not be given out again, or code that still holds it would act on the new
    // window.
    EXPECT_NE(next, window);
    ShowWindow(next, SW_SHOWNORMAL);
    // The record still holds the first press of 'A' from before the install; without this the
    // count below would be 2.
    ClearReceived();
    headless::PressKey('A');
    Drain();
    std::vector<Received> downs = ReceivedOf(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u);
    // Bit 30 of lParam tells whether the key was down before the message; it would be set if the
    // earlier press had survived.
    EXPECT_EQ(downs[0].lParam & (LPARAM{1} << 30), 0) << "a fresh press, not an auto-repeat";
}

}  // namespace
