// The real program starting, asking its question, failing cleanly and ending, on a virtual display.
#include <gtest/gtest.h>

#include "program_runner.h"
#include "x_display.h"

namespace {

constexpr const char windowed640[] = "fullscreen=n\nwidth=640\nheight=480\n";

class ProgramStart : public ::testing::Test {
protected:
    // By now the test body has returned, even after a failed ASSERT, so its local ProgramRun has
    // already killed and reaped a program that was still running. The folder is therefore removed
    // with no writer left in it. When a test stops before MakeWorkDir, dir is still empty and the
    // call does nothing.
    void TearDown() override { RemoveWorkDir(dir); }
    XSession x;
    std::string dir;
};

TEST_F(ProgramStart, WindowedStartShowsTitledWindowOfTheSettingsSizeAndEscEndsIt) {
    ASSERT_TRUE(x.Open());
    dir = MakeWorkDir(windowed640);
    ProgramRun program(dir);
    Window window = x.WaitForWindow("Lumaveth", 30);
    ASSERT_NE(window, 0u) << ReadFile(program.Output());
    ASSERT_TRUE(x.WaitForPicture(window, 30)) << ReadFile(program.Output());
    ScreenRect client = x.Geometry(window);
    EXPECT_EQ(client.width, 640);
    EXPECT_EQ(client.height, 480);
    // Windowed: the window sits near the top-left corner, not over the whole screen.
    EXPECT_GT(client.x, 0);
    EXPECT_GT(client.y, 0);
    x.Focus(window);
    HoldKey("Escape");
    EXPECT_EQ(program.WaitForExit(20), 0) << ReadFile(program.Output());
}

struct QuestionCase {
    const char* name;
    const char* initText;  // null: no settings file at all
    const char* caption;
    const char* answerKey;
    // The expected outcome of the answer, not a setting handed to the program.
    bool fullscreen;
};

// Built on ProgramStart, so each row gets its own display connection and its own folder.
class FullscreenQuestion : public ProgramStart, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(FullscreenQuestion, IsAnsweredWithARealKey) {
    const QuestionCase& c = GetParam();
    ASSERT_TRUE(x.Open());
    dir = MakeWorkDir(c.initText);
    ProgramRun program(dir);
    Window box = x.WaitForWindow(c.caption, 30);
    ASSERT_NE(box, 0u) << ReadFile(program.Output());
    // Watches for the full 0.3 seconds when things go well: 0 means no such window was seen in
    // that time, and the box is still unanswered.
    EXPECT_EQ(x.WaitForWindow("Lumaveth", 0.3), 0u) << "the window must not exist before the answer";
    x.Focus(box);
    HoldKey(c.answerKey);
    Window window = x.WaitForWindow("Lumaveth", 30);
    ASSERT_NE(window, 0u) << ReadFile(program.Output());
    ASSERT_TRUE(x.WaitForPicture(window, 30)) << ReadFile(program.Output());
    ScreenRect client = x.Geometry(window);
    if (c.fullscreen) {
        EXPECT_EQ(client.x, 0);
        EXPECT_EQ(client.y, 0);
        // Lower bounds rather than equalities: a screen that stays at 1280 x 1024 passes as well
        // as one switched to 800 x 600.
        EXPECT_GE(client.width, 800);
        EXPECT_GE(client.height, 600);
    } else {
        // No row sets a width or height, so 800 x 600 here is the size the program picks by
        // itself.
        EXPECT_EQ(client.width, 800);
        EXPECT_EQ(client.height, 600);
        EXPECT_GT(client.x, 0);
    }
    x.Focus(window);
    HoldKey("Escape");
    EXPECT_EQ(program.WaitForExit(20), 0) << ReadFile(program.Output());
}

// The row names become the test names through the last argument, so they must be unique and hold
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, FullscreenQuestion,
    ::testing::Values(QuestionCase{"NoFileEscapeIsNo", nullptr, "Start FullScreen?", "Escape", false},
                      QuestionCase{"NoFileReturnIsYes", nullptr, "Start FullScreen?", "Return", true},
                      QuestionCase{"SlovakMaybeEscapeIsNo", "language=1\nfullscreen=m\n",
                                   "Nastavenie obrazovky (pocas behu pomocou F4)", "Escape", false}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

TEST_F(ProgramStart, MissingTextureShowsBothMessagesInOrderAndExitsOne) {
    ASSERT_TRUE(x.Open());
    dir = MakeWorkDir(windowed640, /*withTexture=*/false);
    ProgramRun program(dir);
    Window first = x.WaitForWindow("Error", 30);
    ASSERT_NE(first, 0u) << ReadFile(program.Output());
    // Titles are compared exactly, so "Error" and "ERROR" are two different boxes. This look
    // happens while the first is still open and unanswered.
    EXPECT_EQ(x.WaitForWindow("ERROR", 0.3), 0u) << "the scene message comes second";
    x.Focus(first);
    HoldKey("Return");
    Window second = x.WaitForWindow("ERROR", 20);
    ASSERT_NE(second, 0u) << ReadFile(program.Output());
    x.Focus(second);
    HoldKey("Return");
    EXPECT_EQ(program.WaitForExit(20), 1) << ReadFile(program.Output());
}

TEST_F(ProgramStart, ClosingTheWindowExitsZero) {
    ASSERT_TRUE(x.Open());
    dir = MakeWorkDir(windowed640);
    ProgramRun program(dir);
    Window window = x.WaitForWindow("Lumaveth", 30);
    ASSERT_NE(window, 0u) << ReadFile(program.Output());
    ASSERT_TRUE(x.WaitForPicture(window, 30)) << ReadFile(program.Output());
    // The close request is sent to the window itself, so unlike the Escape tests this one needs no
    // focus first.
    x.Close(window);
    EXPECT_EQ(program.WaitForExit(20), 0) << ReadFile(program.Output());
}

}  // namespace
