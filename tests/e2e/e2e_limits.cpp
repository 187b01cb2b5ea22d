// The real program at the limits of its settings and of the screen: sizes from the 32-bit limits
// to zero and below, in both modes, each ending in the device's box or in a window (in the
// sanitizer build an overflow anywhere would abort the program instead); a window asked for
// larger than the screen is limited as Win32 limits it; and a window nobody can see gives the
// processor back.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "process_watch.h"
#include "program_runner.h"
#include "x_display.h"

namespace {

enum class Outcome {
    DeviceBox,  // "Couldn't create Direct3D device interface." (caption "Error"), exit code 1
    Window,     // the program draws; Esc ends it with 0
};

struct SizeCase {
    std::string name;
    std::string initText;
    Outcome outcome;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

std::vector<SizeCase> SizeCases() {
    struct Value {
        const char* name;
        long long value;
    };
    const Value values[] = {{"Int32Max", INT_MAX}, {"Int32MaxLess8", INT_MAX - 8LL},
                            {"Int32Min", INT_MIN}, {"Zero", 0},
                            {"Minus5", -5},        {"Side16385", 16385},
                            {"Side100000", 100000}};
    std::vector<SizeCase> cases;
    for (const char* mode : {"y", "n"}) {
        for (const Value& v : values) {
            const std::string side = std::to_string(v.value);
            // Zero means the default 800 x 600. Fullscreen, every other size is one no display mode
            // or device here has (a side beyond 16384, or none at all), so the device is refused.
            // A window asked for larger than the screen is limited by Win32 itself, and its back
            // buffer takes the limited client area: the program draws; one of no size at all
            // leaves the device nothing to draw into.
            const bool windowed = mode[0] == 'n';
            const bool draws = v.value == 0 || (windowed && v.value > 0);
            cases.push_back(
                {std::string(windowed ? "Windowed" : "Fullscreen") + v.name,
                 "fullscreen=" + std::string(mode) + "\nwidth=" + side + "\nheight=" + side + "\n",
                 draws ? Outcome::Window : Outcome::DeviceBox});
        }
    }
    return cases;
}

class SettingsSizes : public ::testing::TestWithParam<SizeCase> {
protected:
    void TearDown() override { RemoveWorkDir(dir); }
    XSession x;
    std::string dir;
};

TEST_P(SettingsSizes, EndInTheDeviceBoxOrAWindow) {
    const SizeCase& c = GetParam();
    ASSERT_TRUE(x.Open());
    dir = MakeWorkDir(c.initText.c_str());
    ProgramRun program(dir);
    if (c.outcome == Outcome::DeviceBox) {
        Window box = x.WaitForWindow("Error", 30);
        ASSERT_NE(box, 0u) << ReadFile(program.Output());
        EXPECT_EQ(x.WaitForWindow("ERROR", 0.2), 0u) << "no window or scene failure";
        x.Focus(box);
        HoldKey("Return");
        EXPECT_EQ(program.WaitForExit(20), 1) << ReadFile(program.Output());
    } else {
        Window window = x.WaitForWindow("Lumaveth", 30);
        ASSERT_NE(window, 0u) << ReadFile(program.Output());
        ASSERT_TRUE(x.WaitForPicture(window, 30)) << ReadFile(program.Output());
        x.Focus(window);
        HoldKey("Escape");
        EXPECT_EQ(program.WaitForExit(20), 0) << ReadFile(program.Output());
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, SettingsSizes, ::testing::ValuesIn(SizeCases()),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

class ScreenLimits : public ::testing::Test {
protected:
    void TearDown() override { RemoveWorkDir(dir); }
    XSession x;
    std::string dir;
};

// Win32 keeps a framed window within the screen plus a sizing border on each side (8 pixels with
// these frame metrics, and a caption of 23), so the client area is at most the screen's width and
// the screen's height less the caption, and the back buffer is made at that size.
TEST_F(ScreenLimits, AWindowLargerThanTheScreenIsLimitedAndDraws) {
    ASSERT_TRUE(x.Open());
    const ScreenRect screen = x.ScreenSize();
    const std::string init = "fullscreen=n\nwidth=" + std::to_string(screen.width + 220) +
                             "\nheight=" + std::to_string(screen.height + 76) + "\n";
    dir = MakeWorkDir(init.c_str());
    ProgramRun program(dir);
    Window window = x.WaitForWindow("Lumaveth", 30);
    ASSERT_NE(window, 0u) << ReadFile(program.Output());
    ASSERT_TRUE(x.WaitForPicture(window, 30)) << ReadFile(program.Output());
    const ScreenRect client = x.Geometry(window);
    EXPECT_EQ(client.width, screen.width);
    EXPECT_EQ(client.height, screen.height - 23);
    x.Focus(window);
    HoldKey("Escape");
    EXPECT_EQ(program.WaitForExit(20), 0) << ReadFile(program.Output());
}

void Xdotool(const std::string& arguments) {
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// An unmapped window is what a window manager makes of a minimised one; the program then draws
// nothing and its loop waits for events instead of polling an empty queue.
TEST_F(ScreenLimits, AnUnmappedWindowGivesTheProcessorBack) {
    ASSERT_TRUE(x.Open());
    dir = MakeWorkDir("fullscreen=n\nwidth=640\nheight=480\n");
    ProgramRun program(dir);
    const pid_t pid = ProgramPid(10);
    ASSERT_GT(pid, 0);
    Window window = x.WaitForWindow("Lumaveth", 30);
    ASSERT_NE(window, 0u) << ReadFile(program.Output());
    ASSERT_TRUE(x.WaitForPicture(window, 30)) << ReadFile(program.Output());
    Xdotool("windowunmap --sync " + std::to_string(window));
    SleepSeconds(1);
    const double before = CpuSeconds(pid);
    SleepSeconds(5);
    const double used = CpuSeconds(pid) - before;
    ASSERT_GE(before, 0);
    EXPECT_LT(used / 5, 0.05) << "share of one core while nothing shows";
    Xdotool("windowmap --sync " + std::to_string(window));
    ASSERT_TRUE(x.WaitForPicture(window, 30)) << "drawing again once shown";
    x.Focus(window);
    HoldKey("Escape");
    EXPECT_EQ(program.WaitForExit(20), 0) << ReadFile(program.Output());
}

}  // namespace
