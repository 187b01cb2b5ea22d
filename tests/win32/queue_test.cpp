// The message queue: posted order, WM_QUIT after everything else, PM_NOREMOVE, filters, the idle
// hook of the headless host, dispatching and sending.
#include <gtest/gtest.h>

#include "platform/win32/headless/headless_host.h"
#include "recording_window.h"

namespace {

// The tests fill the queue with PostMessageA and PostQuitMessage and read it back with
// PeekMessageA, checking which message comes out and when none does. The fixture supplies a
// recorder window as the target, and numbers from userMessage upwards keep test messages apart
// from the system's own. An empty poll runs the idle hook, which can post input for a later poll.
// SendMessageA and DispatchMessageA are checked apart from the queue, by the value the window
// procedure returns.
constexpr UINT userMessage = 0x0400;  // WM_USER

class QueueTest : public ::testing::Test {
protected:
    // The order matters: Install comes before registration, and registration before creation. The
    // last ClearReceived drops what the window received while it was being created, so a test
    // starts with an empty record.
    void SetUp() override {
        headless::Install();
        ClearReceived();
        ASSERT_NE(RegisterRecorder(), 0);
        window = CreateRecorderWindow();
        ASSERT_NE(window, nullptr);
        ClearReceived();
    }
    HWND window = nullptr;
};

TEST_F(QueueTest, PostedMessagesComeInOrderAndQuitComesLast) {
    // The headless clock is set by hand, so the time stamped on the posted message can be compared
    // exactly.
    headless::SetMilliseconds(4321);
    ASSERT_TRUE(PostMessageA(window, userMessage, 1, 10));
    PostQuitMessage(3);
    ASSERT_TRUE(PostMessageA(window, userMessage + 1, 2, 20));
    // A message posted to no window still comes out of a poll without a window filter, with a null
    // hwnd.
    ASSERT_TRUE(PostMessageA(nullptr, userMessage + 2, 3, 30));

    MSG msg = {};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.message, userMessage);
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(msg.lParam, 10);
    EXPECT_EQ(msg.time, 4321u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, userMessage + 1);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, userMessage + 2);
    EXPECT_EQ(msg.hwnd, nullptr);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // The quit was requested after the first post, yet it comes fourth, behind the two later
    // posts. Its wParam carries the exit code 3, and the next poll finds nothing because a removed
    // quit is not repeated.
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

// Like Win32's, the queue holds 10,000 posted messages: a post beyond that is refused and the
// messages already there keep their order.
TEST_F(QueueTest, AFullQueueRefusesPostsAndKeepsItsMessages) {
    int accepted = 0;
    // The bound of 20000 ends the loop even if the queue refuses nothing. Each accepted post
    // carries its serial number in wParam, so the order can be checked when the messages are read
    // back.
    while (accepted < 20000 && PostMessageA(window, userMessage, static_cast<WPARAM>(accepted), 0))
        ++accepted;
    EXPECT_EQ(accepted, 10000);
    MSG msg = {};
    for (int i = 0; i < accepted; ++i) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        ASSERT_EQ(msg.wParam, static_cast<WPARAM>(i));
    }
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(PostMessageA(window, userMessage, 1, 0)) << "room again once messages are removed";
}

TEST_F(QueueTest, NoRemoveLeavesMessagesAndQuitInPlace) {
    PostMessageA(window, userMessage, 0, 0);
    MSG msg = {};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, userMessage);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, userMessage);

    // The pending quit follows the same rule as a posted message: a PM_NOREMOVE poll reports it
    // and leaves it for the PM_REMOVE poll.
    PostQuitMessage(0);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, FiltersByWindowAndRange) {
    PostMessageA(nullptr, userMessage, 0, 0);
    PostMessageA(window, userMessage + 5, 0, 0);
    MSG msg = {};
    // The window filter passes over the older message that has no window. A range of 0 to 0 means
    // no filter by number.
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, userMessage + 5);
    EXPECT_FALSE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    // The message still queued is userMessage itself, just below the range, so the poll fails and
    // leaves it in place.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, userMessage + 1, userMessage + 9, PM_REMOVE));
    // A window handle of -1 selects messages posted to no window.
    ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, userMessage);
}

TEST_F(QueueTest, IdleHookRunsOnEveryEmptyPollAndItsInputIsSeenNext) {
    std::vector<int> passes;
    // The hook receives the number of its run, starting at 0. Run 0 posts nothing; run 1 posts,
    // but the poll that called it still returns FALSE. The third poll finds the message without
    // running the hook, and the fourth is empty again and makes run 2.
    headless::OnIdle([&](int pass) {
        passes.push_back(pass);
        if (pass == 1) {
            PostMessageA(window, userMessage, 7, 0);
        }
    });
    MSG msg = {};
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(passes, (std::vector<int>{0, 1, 2}));
}

TEST_F(QueueTest, IdleHookCanEndTheLoopAndRemoveItself) {
    int calls = 0;
    headless::OnIdle([&](int) {
        ++calls;
        PostQuitMessage(5);
        // The hook replaces itself while it is running, so this is its last statement and no
        // captured variable is used afterwards.
        headless::OnIdle(nullptr);
    });
    MSG msg = {};
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(calls, 1);
}

// Returns twice the wParam of userMessage, so a result shows that the procedure ran and got its
// argument: 21 gives 42 and 4 gives 8. Other messages go to DefWindowProcA, which window creation
// relies on.
LRESULT CALLBACK Answering(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return message == userMessage ? static_cast<LRESULT>(wParam * 2)
                                  : DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(QueueTest, DispatchAndSendReachTheWindowProcedure) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.lpfnWndProc = Answering;
    windowClass.lpszClassName = "Answering";
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    HWND answering =
        CreateWindowExA(0, "Answering", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(answering, nullptr);
    EXPECT_EQ(SendMessageA(answering, userMessage, 21, 0), 42);
    // The message is built by hand, since dispatching needs a target window and not a trip through
    // the queue.
    MSG msg = {};
    msg.hwnd = answering;
    msg.message = userMessage;
    msg.wParam = 4;
    EXPECT_EQ(DispatchMessageA(&msg), 8);
    // Without a window there is no procedure to call, and the result is 0.
    msg.hwnd = nullptr;
    EXPECT_EQ(DispatchMessageA(&msg), 0);

    DestroyWindow(answering);
    // The handle is stale after DestroyWindow: sending gives 0 instead of 42, and posting is
    // refused.
    EXPECT_EQ(SendMessageA(answering, userMessage, 21, 0), 0);
    EXPECT_FALSE(PostMessageA(answering, userMessage, 0, 0));
}

TEST_F(QueueTest, DestroyingAWindowDropsItsQueuedMessages) {
    HWND other = CreateRecorderWindow();
    PostMessageA(window, userMessage, 1, 0);
    PostMessageA(other, userMessage, 2, 0);
    DestroyWindow(window);
    // One message for the surviving window must remain, so destroying the first window also leaves
    // no message of its own in the queue.
    std::vector<MSG> removed = Drain();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].hwnd, other);
}

}  // namespace
