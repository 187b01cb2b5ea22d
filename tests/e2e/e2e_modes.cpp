// Switching between windowed and fullscreen with F4, and starting fullscreen.
#include <gtest/gtest.h>

#include <chrono>

#include "bmp_reader.h"
#include "program_runner.h"
#include "x_display.h"

namespace {

class ProgramModes : public ::testing::Test {
protected:
    void TearDown() override { RemoveWorkDir(dir); }

    // Waits until the window titled "Lumaveth" covers the screen (fullscreen) or has a client area
    // of width x height away from the corner (windowed); returns it, or 0.
    Window WaitForMode(bool fullscreen, int width, int height, double timeoutSeconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            Window window = x.WaitForWindow("Lumaveth", 1);
            if (window) {
                ScreenRect r = x.Geometry(window);
                bool covers = r.x == 0 && r.y == 0 && r.width >= width && r.height >= height;
                bool windowed = r.x > 0 && r.width == width && r.height == height;
                if (fullscreen ? covers : windowed) return window;
            }
            SleepSeconds(0.1);
        }
        return 0;
    }

    XSession x;
    std::string dir;
};

TEST_F(ProgramModes, F4TwiceReturnsToTheFirstMode) {
    ASSERT_TRUE(x.Open());
    dir = MakeWorkDir("fullscreen=n\nwidth=640\nheight=480\n");
    ProgramRun program(dir);
    Window window = WaitForMode(false, 640, 480, 30);
    ASSERT_NE(window, 0u) << ReadFile(program.Output());
    // The window shows before its scene is built: keys count once frames are drawn.
    ASSERT_TRUE(x.WaitForPicture(window, 30)) << ReadFile(program.Output());
    x.Focus(window);
    HoldKey("F4");
    window = WaitForMode(true, 640, 480, 30);
    ASSERT_NE(window, 0u) << "F4 goes fullscreen. " << ReadFile(program.Output());
    ASSERT_TRUE(x.WaitForPicture(window, 30)) << ReadFile(program.Output());
    x.Focus(window);
    HoldKey("F4");
    window = WaitForMode(false, 640, 480, 30);
    ASSERT_NE(window, 0u) << "F4 again returns to the window. " << ReadFile(program.Output());
    ASSERT_TRUE(x.WaitForPicture(window, 30)) << ReadFile(program.Output());
    x.Focus(window);
    HoldKey("Escape");
    EXPECT_EQ(program.WaitForExit(20), 0) << ReadFile(program.Output());
}

TEST_F(ProgramModes, FullscreenStartCoversTheScreenAndItsScreenshotIsTheLastFrame) {
    ASSERT_TRUE(x.Open());
    dir = MakeWorkDir("fullscreen=y\nwidth=800\nheight=600\ncolorbit=32\n");
    ProgramRun program(dir);
    Window window = WaitForMode(true, 800, 600, 30);
    ASSERT_NE(window, 0u) << ReadFile(program.Output());
    ASSERT_TRUE(x.WaitForPicture(window, 30)) << ReadFile(program.Output());
    SleepSeconds(0.5);  // past the slow first frames, which a briefly held key could fall within
    x.Focus(window);
    HoldKey("F12", 0.05);
    EXPECT_GT(WaitForScreenshots(dir, 0), 0u) << ReadFile(program.Output());
    HoldKey("Escape");
    EXPECT_EQ(program.WaitForExit(20), 0) << ReadFile(program.Output());
    std::vector<std::string> files = ScreenshotFiles(dir);
    ASSERT_GE(files.size(), 1u);
    Picture p;
    ASSERT_TRUE(ReadBmp(dir + "/" + files.front(), p));
    // The display mode's size; the sphere in the middle, black in the corners.
    EXPECT_GE(p.width, 800);
    EXPECT_GE(p.height, 600);
    Rgb centre = p.At(p.width / 2, p.height / 2);
    EXPECT_GT(centre.r + centre.g + centre.b, 48);
    Rgb corner = p.At(p.width - 5, p.height - 5);
    EXPECT_LT(corner.r + corner.g + corner.b, 48);
}

}  // namespace
