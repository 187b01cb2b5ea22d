// Keys tapped as fast as a keyboard can: press and release reach the X server in one batch
// (e2e_xtest_tap), so the program gets both before it next looks at its keys. A tap counts all
// the same: Esc quits, F12 writes one screenshot, F4 switches the mode once.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "program_runner.h"
#include "x_display.h"

namespace {

// Runs e2e_xtest_tap with these arguments; its exit code.
int Tap(const std::string& keys) {
    const std::string command = std::string(LUMAVETH_XTEST_TAP) + " " + keys;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ProgramTaps : public ::testing::Test {
protected:
    // The program windowed at 640 x 480, drawing, with the keyboard focus.
    void SetUp() override {
        ASSERT_TRUE(x.Open());
        dir = MakeWorkDir("fullscreen=n\nwidth=640\nheight=480\n");
        program = std::make_unique<ProgramRun>(dir);
        window = x.WaitForWindow("Lumaveth", 30);
        ASSERT_NE(window, 0u) << ReadFile(program->Output());
        // The window shows before its scene is built: keys count once frames are drawn.
        ASSERT_TRUE(x.WaitForPicture(window, 30)) << ReadFile(program->Output());
        x.Focus(window);
    }
    void TearDown() override {
        program.reset();
        RemoveWorkDir(dir);
    }

    // Whether the window titled "Lumaveth" shows now, covering the whole screen (fullscreen) or
    // with its 640 x 480 client area away from the corner (windowed).
    bool Shows(bool fullscreen) {
        const Window shown = x.WaitForWindow("Lumaveth", 1);
        if (!shown) return false;
        const ScreenRect r = x.Geometry(shown);
        const ScreenRect screen = x.ScreenSize();
        if (fullscreen) return r.x == 0 && r.y == 0 && r.width >= screen.width && r.height >= screen.height;
        return r.x > 0 && r.width == 640 && r.height == 480;
    }

    void QuitWithTap() {
        ASSERT_EQ(Tap("Escape"), 0);
        EXPECT_EQ(program->WaitForExit(20), 0) << "a tap of Esc ends the program\n"
                                               << ReadFile(program->Output());
    }

    XSession x;
    std::string dir;
    std::unique_ptr<ProgramRun> program;
    Window window = 0;
};

TEST_F(ProgramTaps, EscTappedEndsWithZero) { QuitWithTap(); }

// One tap, one picture: the shot of the frame in which the press was seen, none after the release.
TEST_F(ProgramTaps, F12TappedWritesOneScreenshot) {
    ASSERT_EQ(Tap("F12"), 0);
    EXPECT_EQ(WaitForScreenshots(dir, 0, 20, 0.5), 1u) << ReadFile(program->Output());
    SleepSeconds(0.5);
    EXPECT_EQ(ScreenshotFiles(dir).size(), 1u) << "no further shot once F12 is up";
    QuitWithTap();
}

// A tap rebuilds the display once: fullscreen, and it stays so until F4 is tapped again.
TEST_F(ProgramTaps, F4TappedSwitchesOnce) {
    ASSERT_EQ(Tap("F4"), 0);
    ASSERT_TRUE(WaitUntil([&] { return Shows(true); }, 30, 0.1)) << "a tap of F4 goes fullscreen\n"
                                                                 << ReadFile(program->Output());
    window = x.WaitForWindow("Lumaveth", 10);
    ASSERT_TRUE(x.WaitForPicture(window, 30)) << ReadFile(program->Output());
    SleepSeconds(1.0);
    EXPECT_TRUE(Shows(true)) << "one tap, one switch";
    x.Focus(window);
    ASSERT_EQ(Tap("F4"), 0);
    ASSERT_TRUE(WaitUntil([&] { return Shows(false); }, 30, 0.1)) << "a second tap returns to the window\n"
                                                                  << ReadFile(program->Output());
    window = x.WaitForWindow("Lumaveth", 10);
    ASSERT_TRUE(x.WaitForPicture(window, 30)) << ReadFile(program->Output());
    x.Focus(window);
    QuitWithTap();
}

}  // namespace
