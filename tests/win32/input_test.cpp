// Host input turned into window messages: keys with their repeat and Alt rules, Alt+F4 closing
// through DefWindowProcA, held keys released when the focus goes, the wheel, mouse buttons,
// minimise and restore, the close button.
#include <gtest/gtest.h>

#include "platform/win32/headless/headless_host.h"
#include "recording_window.h"

namespace {

// Plays host input through the headless calls, pumps the queue with Drain and checks what the
// window procedures received. The fixture's window starts with the focus, and key input follows
// the focus from there. The host keeps which keys are held, so the order of presses, releases and
// focus changes decides the messages. These constants are lParam bits of key messages; this one is
// set while Alt is down.
constexpr LPARAM contextBit = LPARAM{1} << 29;
// Set when the key was already down before the message: on auto-repeats and on releases, clear on
// a first press.
constexpr LPARAM previousBit = LPARAM{1} << 30;
// Set on releases only. Shifting an LPARAM rather than an int keeps the value positive where
// LPARAM has 64 bits.
constexpr LPARAM transitionBit = LPARAM{1} << 31;

class InputTest : public ::testing::Test {
protected:
    // Install comes first because it forgets registered classes. The log is cleared last, so that
    // the messages of creating and activating the window do not count in the tests. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override {
        headless::Install();
        ASSERT_NE(RegisterRecorder(), 0);
        window = CreateRecorderWindow(816, 639, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(GetFocus(), window);
        ClearReceived();
    }

    // Key messages received, as (message, key) pairs.
    static std::vector<std::pair<UINT, WPARAM>> Keys() {
        std::vector<std::pair<UINT, WPARAM>> keys;
        for (const Received& r : ReceivedMessages()) {
            // WM_CHAR lies between WM_KEYUP and WM_SYSKEYDOWN, so the range alone would let
            // translated characters into the list.
            if (r.message >= WM_KEYDOWN && r.message <= WM_SYSKEYUP && r.message != WM_CHAR &&
                r.message != WM_SYSCHAR) {
                keys.emplace_back(r.message, r.wParam);
            }
        }
        return keys;
    }

    HWND window = nullptr;
};

using KeyList = std::vector<std::pair<UINT, WPARAM>>;

TEST_F(InputTest, KeysReachTheFocusWindowWithTheirTransitionBits) {
    const int keys[] = {'A',   'Z',    '0',       '9',       'H',      'P',    VK_F1,
                        VK_F4, VK_F12, VK_ESCAPE, VK_RETURN, VK_SPACE, VK_LEFT};
    for (int key : keys) {
        // Cleared for each key, so that the counts of one below belong to this key alone.
        ClearReceived();
        headless::PressKey(key);
        headless::ReleaseKey(key);
        Drain();
        std::vector<Received> down = ReceivedOf(WM_KEYDOWN);
        std::vector<Received> up = ReceivedOf(WM_KEYUP);
        ASSERT_EQ(down.size(), 1u) << key;
        ASSERT_EQ(up.size(), 1u) << key;
        EXPECT_EQ(down[0].window, window);
        EXPECT_EQ(down[0].wParam, static_cast<WPARAM>(key));
        EXPECT_EQ(down[0].lParam & 0xFFFF, 1) << "repeat count";
        // A first press without Alt has all three bits clear; the release below has the previous
        // and transition bits set.
        EXPECT_EQ(down[0].lParam & (previousBit | transitionBit | contextBit), 0) << key;
        EXPECT_EQ(up[0].wParam, static_cast<WPARAM>(key));
        EXPECT_EQ(up[0].lParam & (previousBit | transitionBit), previousBit | transitionBit) << key;
    }
}

TEST_F(InputTest, PressingAHeldKeyAgainIsAnAutoRepeat) {
    headless::PressKey(VK_F12);
    headless::PressKey(VK_F12);
    headless::PressKey(VK_F12);
    headless::ReleaseKey(VK_F12);
    headless::ReleaseKey(VK_F12);  // not held any more: nothing
    Drain();
    std::vector<Received> down = ReceivedOf(WM_KEYDOWN);
    ASSERT_EQ(down.size(), 3u);
    // Only the first of the three presses finds the key up. The later ones carry the previous bit,
    // which is how a procedure tells a repeat from a new press.
    EXPECT_EQ(down[0].lParam & previousBit, 0);
    EXPECT_EQ(down[1].lParam & previousBit, previousBit);
    EXPECT_EQ(down[2].lParam & previousBit, previousBit);
    EXPECT_EQ(ReceivedOf(WM_KEYUP).size(), 1u);
}

TEST_F(InputTest, KeysWithAltHeldAreSystemKeys) {
    headless::PressKey(VK_MENU);
    headless::PressKey('X');
    headless::ReleaseKey('X');
    // Another key went down while Alt was held, so this release arrives as a plain WM_KEYUP. When
    // Alt is pressed and let go alone, its release is WM_SYSKEYUP.
    headless::ReleaseKey(VK_MENU);
    // Alt alone: both of its messages are system keys.
    headless::PressKey(VK_MENU);
    headless::ReleaseKey(VK_MENU);
    // Ctrl+L is no system key; neither is Alt with Ctrl held (AltGr).
    headless::PressKey(VK_CONTROL);
    headless::PressKey('L');
    headless::ReleaseKey('L');
    headless::ReleaseKey(VK_CONTROL);
    Drain();
    EXPECT_EQ(Keys(), (KeyList{{WM_SYSKEYDOWN, VK_MENU},
                               {WM_SYSKEYDOWN, 'X'},
                               {WM_SYSKEYUP, 'X'},
                               {WM_KEYUP, VK_MENU},
                               {WM_SYSKEYDOWN, VK_MENU},
                               {WM_SYSKEYUP, VK_MENU},
                               {WM_KEYDOWN, VK_CONTROL},
                               {WM_KEYDOWN, 'L'},
                               {WM_KEYUP, 'L'},
                               {WM_KEYUP, VK_CONTROL}}));
    // Index 1 is 'X', as index 0 is Alt itself. In the next line index 1 is 'L', after Ctrl.
    EXPECT_EQ(ReceivedOf(WM_SYSKEYDOWN).at(1).lParam & contextBit, contextBit);
    EXPECT_EQ(ReceivedOf(WM_KEYDOWN).at(1).lParam & contextBit, 0);
}

TEST_F(InputTest, AltF4ClosesTheWindowThroughDefWindowProc) {
    // Alt stays held, so F4 arrives as WM_SYSKEYDOWN. The recorder hands it to DefWindowProcA,
    // which turns it into WM_SYSCOMMAND with SC_CLOSE, then WM_CLOSE, and that destroys the
    // window.
    headless::PressKey(VK_MENU);
    headless::PressKey(VK_F4);
    Drain();
    EXPECT_FALSE(IsWindow(window));
    std::vector<UINT> order = ReceivedOrder();
    // Gives the position of the first such message. One that was not received gets order.size(),
    // past every real position, so a missing earlier message fails its comparison.
    auto find = [&](UINT message) { return std::find(order.begin(), order.end(), message) - order.begin(); };
    EXPECT_LT(find(WM_SYSKEYDOWN), find(WM_SYSCOMMAND));
    EXPECT_LT(find(WM_SYSCOMMAND), find(WM_CLOSE));
    EXPECT_LT(find(WM_CLOSE), find(WM_DESTROY));
    EXPECT_EQ(ReceivedOf(WM_SYSCOMMAND).at(0).wParam, static_cast<WPARAM>(SC_CLOSE));
    EXPECT_TRUE(ReceivedOf(WM_KEYDOWN).empty());
}

// A procedure that, like the program's, records key-downs and turns WM_CLOSE into WM_QUIT.
bool keyDown[256];
LRESULT CALLBACK ProgramLike(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Returning 0 without DefWindowProcA keeps the window alive; only the quit message is
        // posted. System keys have no case here and reach DefWindowProcA, which is where Alt+F4
        // becomes WM_CLOSE.
        case WM_CLOSE:
            PostQuitMessage(0);
            return 0;
        case WM_KEYDOWN:
            // The mask keeps the index inside the 256 entries whatever wParam holds.
            keyDown[wParam & 0xFF] = true;
            return 0;
        case WM_KEYUP:
            keyDown[wParam & 0xFF] = false;
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

TEST_F(InputTest, AltF4OfPressSysKeyBecomesQuitForAProgramThatPostsIt) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.lpfnWndProc = ProgramLike;
    windowClass.lpszClassName = "ProgramLike";
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    // Created visible, this window takes the focus from the fixture's one, so the keys below go to
    // ProgramLike.
    HWND program = CreateWindowExA(0, "ProgramLike", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                                   CW_USEDEFAULT, 816, 639, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(GetFocus(), program);
    // No press of VK_MENU is needed before this: the call delivers F4 as a system key by itself.
    headless::PressSysKey(VK_F4);
    headless::ReleaseSysKey(VK_F4);
    // WM_QUIT belongs to no window and is not dispatched to a procedure, so it shows only in the
    // list of messages Drain took off the queue.
    std::vector<MSG> removed = Drain();
    ASSERT_FALSE(removed.empty());
    // Win32 hands out WM_QUIT once no posted messages remain, so it comes last. Its wParam is the
    // exit code given to PostQuitMessage.
    EXPECT_EQ(removed.back().message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(removed.back().wParam, 0u);
    EXPECT_FALSE(keyDown[VK_F4]);
    EXPECT_TRUE(IsWindow(program));
}

TEST_F(InputTest, LosingTheFocusReleasesHeldKeys) {
    // keyDown is shared by the tests that use ProgramLike and outlives each of them, so a key left
    // down earlier would blur the result.
    std::fill(std::begin(keyDown), std::end(keyDown), false);
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.lpfnWndProc = ProgramLike;
    windowClass.lpszClassName = "ProgramLike";
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    HWND program = CreateWindowExA(0, "ProgramLike", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                                   CW_USEDEFAULT, 816, 639, nullptr, nullptr, nullptr, nullptr);
    headless::PressKey(VK_F12);
    headless::PressKey('H');
    // The procedure runs only while messages are pumped, so the array is up to date only after
    // Drain.
    Drain();
    ASSERT_TRUE(keyDown[VK_F12]);
    ASSERT_TRUE(keyDown[static_cast<int>('H')]);

    headless::LoseFocus();
    headless::ReleaseKey(VK_F12);  // let go in another window: this window hears nothing of it
    Drain();
    // The focus loss itself must have brought these key-ups; without them the program would go on
    // seeing both keys as held.
    EXPECT_FALSE(keyDown[VK_F12]);
    EXPECT_FALSE(keyDown[static_cast<int>('H')]);
    EXPECT_EQ(GetFocus(), nullptr);

    // Back in the window, a new press is a first press, not a repeat.
    SetFocus(program);
    ClearReceived();
    headless::PressKey(VK_F12);
    Drain();
    EXPECT_TRUE(keyDown[VK_F12]);
}

TEST_F(InputTest, FocusLossSendsTheKeyUpsAndTheDeactivation) {
    headless::PressKey('P');
    Drain();
    ClearReceived();
    headless::LoseFocus();
    Drain();
    // The whole list is compared: one key-up for the held key and no other key message.
    EXPECT_EQ(Keys(), (KeyList{{WM_KEYUP, 'P'}}));
    std::vector<Received> activate = ReceivedOf(WM_ACTIVATE);
    ASSERT_EQ(activate.size(), 1u);
    // The low word of wParam holds the activation state, the high word whether the window is
    // minimised.
    EXPECT_EQ(LOWORD(activate[0].wParam), WA_INACTIVE);
    EXPECT_EQ(HIWORD(activate[0].wParam), 0) << "not minimised";
    EXPECT_EQ(ReceivedOf(WM_KILLFOCUS).size(), 1u);
}

TEST_F(InputTest, FocusMovingToAnotherWindowReleasesTheKeysToTheFirst) {
    // The test relies on this window not taking the focus when it is made: the press below must
    // still reach the first window.
    HWND other = CreateRecorderWindow();
    headless::PressKey('H');
    Drain();
    ClearReceived();
    SetFocus(other);
    headless::ReleaseKey('H');  // already released for the first window; the second never saw it go down
    Drain();
    std::vector<Received> up = ReceivedOf(WM_KEYUP);
    // SetFocus already released the key, so the later ReleaseKey adds nothing. A second key-up
    // would show here as a count of two.
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].window, window);
    EXPECT_EQ(up[0].wParam, static_cast<WPARAM>('H'));
}

TEST_F(InputTest, KeysHeldWhileTheFocusWindowIsDestroyedGoUpInTheNextOne) {
    // As when F4 rebuilds the display while H is held: the real release reaches the new window.
    headless::PressKey('H');
    Drain();
    // Unlike a focus change, destroying the window leaves the key held, so the release still has a
    // message to give to the next window.
    DestroyWindow(window);
    HWND next = CreateRecorderWindow(816, 639, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ClearReceived();
    headless::ReleaseKey('H');
    Drain();
    std::vector<Received> up = ReceivedOf(WM_KEYUP);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].window, next);
}

TEST_F(InputTest, KeysWithoutAFocusWindowGoNowhere) {
    SetFocus(nullptr);
    headless::PressKey('A');
    // The fixture's window still exists but lacks the focus. An empty list means that neither the
    // key nor the focus change left anything on the queue.
    EXPECT_TRUE(Drain().empty());
}

TEST_F(InputTest, WheelDeltasInTheHighWord) {
    const int deltas[] = {120, -120, 240, -360, 60};
    for (int delta : deltas) {
        ClearReceived();
        // One call gives one message whatever the size: 240 is not split into two steps of 120,
        // and 60 is not held back until a full step is reached.
        headless::Wheel(delta);
        Drain();
        std::vector<Received> wheel = ReceivedOf(WM_MOUSEWHEEL);
        ASSERT_EQ(wheel.size(), 1u) << delta;
        EXPECT_EQ(wheel[0].window, window);
        // The macro reads the high word as a signed 16-bit number: -120 is stored as 0xFF88 and
        // comes back as -120.
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), delta);
    }
}

TEST_F(InputTest, MouseButtons) {
    headless::MouseButton(VK_LBUTTON, true);
    headless::MouseButton(VK_LBUTTON, false);
    headless::MouseButton(VK_RBUTTON, true);
    headless::MouseButton(VK_RBUTTON, false);
    Drain();
    // Compares everything received, so an extra message among the four would fail the test too.
    EXPECT_EQ(ReceivedOrder(),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}));
    EXPECT_EQ(ReceivedOf(WM_LBUTTONDOWN).at(0).wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
    // The button flags give the state after the event, so the button's own flag is set on its
    // press and clear on its release.
    EXPECT_EQ(ReceivedOf(WM_LBUTTONUP).at(0).wParam & MK_LBUTTON, 0u);
    EXPECT_EQ(ReceivedOf(WM_RBUTTONDOWN).at(0).wParam & MK_RBUTTON, static_cast<WPARAM>(MK_RBUTTON));
}

TEST_F(InputTest, MinimiseAndRestore) {
    headless::PressKey('H');
    // The press is still waiting to be pumped here. Minimising takes the focus away, so the held
    // key must be released all the same.
    headless::Minimize();
    Drain();
    std::vector<Received> activate = ReceivedOf(WM_ACTIVATE);
    ASSERT_EQ(activate.size(), 1u);
    EXPECT_EQ(LOWORD(activate[0].wParam), WA_INACTIVE);
    EXPECT_NE(HIWORD(activate[0].wParam), 0) << "minimised flag";
    std::vector<Received> size = ReceivedOf(WM_SIZE);
    ASSERT_EQ(size.size(), 1u);
    EXPECT_EQ(size[0].wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    // A minimised window reports a client area of 0 by 0, in WM_SIZE and from GetClientRect alike.
    EXPECT_EQ(size[0].lParam, 0);
    EXPECT_EQ(ReceivedOf(WM_KEYUP).size(), 1u) << "held key released";
    RECT client = {};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 0);
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_MINIMIZE, 0);

    ClearReceived();
    headless::Restore();
    Drain();
    activate = ReceivedOf(WM_ACTIVATE);
    ASSERT_EQ(activate.size(), 1u);
    EXPECT_EQ(LOWORD(activate[0].wParam), WA_ACTIVE);
    EXPECT_EQ(HIWORD(activate[0].wParam), 0);
    size = ReceivedOf(WM_SIZE);
    ASSERT_EQ(size.size(), 1u);
    EXPECT_EQ(size[0].wParam, static_cast<WPARAM>(SIZE_RESTORED));
    // The client size comes back from before: the window of 816 by 639 loses 16 across and 39 down
    // to its frame, which leaves 800 by 600.
    EXPECT_EQ(LOWORD(size[0].lParam), 800);
    EXPECT_EQ(HIWORD(size[0].lParam), 600);
    EXPECT_EQ(GetFocus(), window);
}

TEST_F(InputTest, CloseButtonSendsClose) {
    headless::CloseButton();
    Drain();
    // The recorder leaves WM_CLOSE to DefWindowProcA, so unlike with ProgramLike the window is
    // gone afterwards.
    EXPECT_EQ(ReceivedOf(WM_CLOSE).size(), 1u);
    EXPECT_FALSE(IsWindow(window)) << "DefWindowProcA destroys on WM_CLOSE";
}

TEST_F(InputTest, TranslateMessagePostsTheCharacter) {
    headless::PressKey('A');
    headless::ReleaseKey('A');
    headless::PressKey(VK_SHIFT);
    headless::PressKey('A');
    headless::PressKey(VK_F12);
    // Drain translates each key message, and the WM_CHAR this posts joins the queue while it is
    // being emptied, so one call handles both.
    Drain();
    std::vector<Received> chars = ReceivedOf(WM_CHAR);
    // Three of the four presses come after the release, but only the two of 'A' give characters:
    // 'a' without Shift and 'A' with it held. Shift, F12 and the release give none.
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('a'));
    EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>('A'));
}

}  // namespace
