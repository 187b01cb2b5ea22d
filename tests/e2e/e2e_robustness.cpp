// The real program ending, failing and writing safely on a virtual display: termination signals
// (also while a box is up, and SIGKILL, after which no dialog and no process may be left), no
// display at all, a full disk, a read-only folder, a dangling link where the first screenshot
// would go, and FIFOs or folders where the settings or the texture should be. One table: each row
// says what is prepared, what is done, the boxes that must appear, the exit code and the files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "process_watch.h"
#include "program_runner.h"
#include "x_display.h"

namespace fs = std::filesystem;

namespace {

constexpr const char windowed640[] = "fullscreen=n\nwidth=640\nheight=480\n";
constexpr const char fullscreen800[] = "fullscreen=y\nwidth=800\nheight=600\n";
// Large enough for one screenshot of the 1280 x 1024 virtual desktop (3,932,214 bytes), too small
// for two.
constexpr const char smallDiskOptions[] = "size=6m";

enum class Prepare {
    Nothing,
    Mode800x600,     // the display offers 800 x 600 besides its own mode: fullscreen changes it
    NoDisplay,       // DISPLAY unset
    FullDisk,        // the working folder is a small tmpfs
    ReadOnly,        // the working folder is a read-only tmpfs
    DanglingLink,    // screen000.bmp is a link to a file that does not exist
    FifoSettings,    // data/init.txt is a FIFO nobody writes to
    FolderSettings,  // data/init.txt is a folder
    FifoTexture,     // data/Earth.JPG is a FIFO
    FolderTexture,   // data/Earth.JPG is a folder
};

enum class Act {
    Nothing,         // the boxes answered, the program ends by itself
    EscWhenDrawing,  // Esc once frames are drawn
    F12ThenEsc,      // F12 held for several frames, then Esc
    SignalWhenDrawing,
    SignalAtFirstBox,  // the signal instead of an answer to the first box of the row
};

enum class Files { NoShots, OneWholeShot, ShotBesideTheDanglingLink };

struct Box {
    const char* caption;
    const char* key;  // the answer; unused for the box a signal closes
};

struct RobustnessCase {
    const char* name;
    const char* initText;  // null: no settings file
    Prepare prepare;
    std::vector<Box> boxes;  // in the order they must appear
    Act act;
    int signalNumber;  // for the signal acts
    int exitCode;      // 128 + signal for a program a signal killed
    Files files;
    const char* outputHas;  // a line the program must write to standard error, or null
};

std::string Describe(const RobustnessCase& c) { return c.name; }
void PrintTo(const RobustnessCase& c, std::ostream* out) { *out << c.name; }

// A screenshot whose file header gives its own size and which holds that many bytes.
bool IsWholeBmp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[6] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    const std::uint32_t declared =
        header[2] | header[3] << 8 | header[4] << 16 | std::uint32_t{header[5]} << 24;
    std::error_code error;
    return header[0] == 'B' && header[1] == 'M' && fs::file_size(path, error) == declared && declared > 54;
}

// The root window's size as the server has it now (Xlib's DisplayWidth keeps the size it opened with).
ScreenRect CurrentScreenSize() {
    ScreenRect size;
    if (FILE* pipe = popen("xdpyinfo 2>/dev/null", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, pipe)) {
            if (std::sscanf(line, " dimensions: %dx%d", &size.width, &size.height) == 2) break;
        }
        pclose(pipe);
    }
    return size;
}

// An 800 x 600 mode for the virtual display's output, which has only its own at start.
bool AddMode800x600() {
    const char* command =
        "xrandr --newmode lumaveth800x600 40 800 840 968 1056 600 601 605 628 >/dev/null 2>&1;"
        "xrandr --addmode \"$(xrandr | awk '/ connected/{print $1; exit}')\" lumaveth800x600 >/dev/null 2>&1;"
        "xrandr | grep -q lumaveth800x600";
    return std::system(command) == 0;
}

std::vector<std::string> TemporaryFiles(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".tmp") names.push_back(entry.path().filename().string());
    }
    return names;
}

class Robustness : public ::testing::TestWithParam<RobustnessCase> {
protected:
    static void SetUpTestSuite() {
        // Processes the program leaves behind are handed to this test, which can then see them.
        BecomeSubreaper();
    }

    void TearDown() override {
        if (mounted) umount2(runDir.c_str(), MNT_DETACH);
        if (savedDisplay) setenv("DISPLAY", savedDisplay->c_str(), 1);
        RemoveWorkDir(dir);
    }

    // Makes the working folder as the row asks; false (and a skip) when that cannot be done here.
    bool Prepare(const RobustnessCase& c) {
        const bool texture = c.prepare != Prepare::FifoTexture && c.prepare != Prepare::FolderTexture;
        dir = MakeWorkDir(c.initText, texture);
        runDir = dir;
        const fs::path data = fs::path(dir) / "data";
        switch (c.prepare) {
            case Prepare::Mode800x600:
                if (!AddMode800x600()) {
                    skipReason = "xrandr cannot give the virtual display an 800 x 600 mode";
                    return false;
                }
                break;
            case Prepare::NoDisplay:
                if (const char* display = std::getenv("DISPLAY")) savedDisplay = display;
                unsetenv("DISPLAY");
                break;
            case Prepare::FullDisk:
            case Prepare::ReadOnly: {
                runDir = dir + "/disk";
                fs::create_directory(runDir);
                if (mount("tmpfs", runDir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, smallDiskOptions) != 0) {
                    skipReason = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
                    return false;
                }
                mounted = true;
                fs::create_directory_symlink("../data", fs::path(runDir) / "data");
                if (c.prepare == Prepare::ReadOnly &&
                    mount("tmpfs", runDir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, smallDiskOptions) != 0) {
                    skipReason = std::string("cannot remount the tmpfs read-only: ") + std::strerror(errno);
                    return false;
                }
                break;
            }
            case Prepare::DanglingLink:
                fs::create_symlink("nowhere/elsewhere.bmp", fs::path(dir) / "screen000.bmp");
                break;
            case Prepare::FifoSettings:
                mkfifo((data / "init.txt").c_str(), 0644);
                break;
            case Prepare::FolderSettings:
                fs::create_directory(data / "init.txt");
                break;
            case Prepare::FifoTexture:
                mkfifo((data / "Earth.JPG").c_str(), 0644);
                break;
            case Prepare::FolderTexture:
                fs::create_directory(data / "Earth.JPG");
                break;
            case Prepare::Nothing:
                break;
        }
        return true;
    }

    XSession x;
    std::string dir;
    std::string runDir;
    bool mounted = false;
    std::optional<std::string> savedDisplay;
    std::string skipReason;
};

TEST_P(Robustness, EndsWithTheExpectedBoxesExitCodeAndFiles) {
    const RobustnessCase& c = GetParam();
    ASSERT_TRUE(x.Open());
    const ScreenRect screenBefore = CurrentScreenSize();
    if (!Prepare(c)) GTEST_SKIP() << skipReason;
    auto program = std::make_unique<ProgramRun>(runDir);
    const pid_t pid = ProgramPid(10);
    ASSERT_GT(pid, 0);
    if (savedDisplay) setenv("DISPLAY", savedDisplay->c_str(), 1);
    savedDisplay.reset();

    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
        Window box = x.WaitForWindow(c.boxes[i].caption, 30);
        ASSERT_NE(box, 0u) << "box " << i << " \"" << c.boxes[i].caption << "\" "
                           << ReadFile(program->Output());
        if (i == 0 && c.act == Act::SignalAtFirstBox) {
            kill(pid, c.signalNumber);
            break;
        }
        x.Focus(box);
        HoldKey(c.boxes[i].key);
        ASSERT_TRUE(x.WaitForWindowGone(c.boxes[i].caption, 10)) << "the answered box closes";
    }
    if (c.act == Act::EscWhenDrawing || c.act == Act::F12ThenEsc || c.act == Act::SignalWhenDrawing) {
        Window window = x.WaitForWindow("Lumaveth", 30);
        ASSERT_NE(window, 0u) << ReadFile(program->Output());
        ASSERT_TRUE(x.WaitForPicture(window, 30)) << ReadFile(program->Output());
        if (c.act == Act::SignalWhenDrawing) {
            if (c.prepare == Prepare::Mode800x600) {
                const ScreenRect mode = CurrentScreenSize();
                EXPECT_EQ(mode.width, 800) << "fullscreen takes the display to 800 x 600";
                EXPECT_EQ(mode.height, 600);
            }
            kill(pid, c.signalNumber);
        } else {
            x.Focus(window);
            if (c.act == Act::F12ThenEsc) {
                HoldKey("F12", 0.6);
                SleepSeconds(0.3);
            }
            HoldKey("Escape");
        }
    }
    EXPECT_EQ(program->WaitForExit(20), c.exitCode) << ReadFile(program->Output());
    const std::string output = ReadFile(program->Output());
    program.reset();
    if (c.outputHas) {
        EXPECT_NE(output.find(c.outputHas), std::string::npos) << output;
    }

    // Nothing of the program outlives it: no dialog or window on the display, no process.
    for (const char* title : {"Lumaveth", "Error", "ERROR", "Start FullScreen?"}) {
        EXPECT_TRUE(x.WaitForWindowGone(title, 5)) << "\"" << title << "\" is still on the display";
    }
    std::string survivors;
    EXPECT_TRUE(NoProcessOutlives(5, &survivors)) << "left behind: " << survivors;
    const ScreenRect screenAfter = CurrentScreenSize();
    EXPECT_EQ(screenAfter.width, screenBefore.width) << "the display mode is given back";
    EXPECT_EQ(screenAfter.height, screenBefore.height);

    const std::vector<std::string> shots = ScreenshotFiles(runDir);
    EXPECT_EQ(TemporaryFiles(runDir), std::vector<std::string>{}) << "no temporary file is left";
    switch (c.files) {
        case Files::NoShots:
            EXPECT_EQ(shots, std::vector<std::string>{});
            break;
        case Files::OneWholeShot:
            ASSERT_EQ(shots, std::vector<std::string>{"screen000.bmp"}) << "one fits, the rest fail whole";
            EXPECT_TRUE(IsWholeBmp(fs::path(runDir) / shots[0]));
            break;
        case Files::ShotBesideTheDanglingLink: {
            const fs::path link = fs::path(runDir) / "screen000.bmp";
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << "the link is not replaced";
            EXPECT_FALSE(fs::exists(fs::path(runDir) / "nowhere")) << "nothing is written through it";
            ASSERT_GE(shots.size(), 2u);
            EXPECT_EQ(shots[1], "screen001.bmp");
            for (std::size_t i = 1; i < shots.size(); ++i) {
                EXPECT_TRUE(IsWholeBmp(fs::path(runDir) / shots[i])) << shots[i];
            }
            break;
        }
    }
}

const Box question = {"Start FullScreen?", "Escape"};  // Escape answers No: windowed
const Box textureMissing = {"Error", "Return"};
const Box sceneFailed = {"ERROR", "Return"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Robustness, ::testing::Values(
    //             name                       settings       prepare                  boxes            act                     signal   exit  files                              standard error
    RobustnessCase{"SigtermWindowed",         windowed640,   Prepare::Nothing,        {},              Act::SignalWhenDrawing, SIGTERM, 0,    Files::NoShots,                    nullptr},
    RobustnessCase{"SigtermFullscreen",       fullscreen800, Prepare::Mode800x600,    {},              Act::SignalWhenDrawing, SIGTERM, 0,    Files::NoShots,                    nullptr},
    RobustnessCase{"Sigint",                  windowed640,   Prepare::Nothing,        {},              Act::SignalWhenDrawing, SIGINT,  0,    Files::NoShots,                    nullptr},
    RobustnessCase{"Sighup",                  windowed640,   Prepare::Nothing,        {},              Act::SignalWhenDrawing, SIGHUP,  0,    Files::NoShots,                    nullptr},
    // The box is closed with its default answer (Yes: fullscreen); the display that follows is
    // closed at once, as if its window had been closed.
    RobustnessCase{"SigtermDuringTheQuestion", nullptr,      Prepare::Nothing,        {question},      Act::SignalAtFirstBox,  SIGTERM, 0,    Files::NoShots,                    nullptr},
    RobustnessCase{"SigkillDuringABox",       windowed640,   Prepare::FolderTexture,  {textureMissing}, Act::SignalAtFirstBox, SIGKILL, 128 + SIGKILL, Files::NoShots,           nullptr},
    RobustnessCase{"NoDisplay",               windowed640,   Prepare::NoDisplay,      {},              Act::Nothing,           0,       1,    Files::NoShots,                    "lumaveth: no DISPLAY set\nERROR\nWindow Creation Error.\n"},
    RobustnessCase{"FullDisk",                windowed640,   Prepare::FullDisk,       {},              Act::F12ThenEsc,        0,       0,    Files::OneWholeShot,               nullptr},
    RobustnessCase{"ReadOnlyFolder",          windowed640,   Prepare::ReadOnly,       {},              Act::F12ThenEsc,        0,       0,    Files::NoShots,                    nullptr},
    RobustnessCase{"DanglingLinkAtScreen000", windowed640,   Prepare::DanglingLink,   {},              Act::F12ThenEsc,        0,       0,    Files::ShotBesideTheDanglingLink,  nullptr},
    RobustnessCase{"FifoAtSettings",          nullptr,       Prepare::FifoSettings,   {question},      Act::EscWhenDrawing,    0,       0,    Files::NoShots,                    nullptr},
    RobustnessCase{"FolderAtSettings",        nullptr,       Prepare::FolderSettings, {question},      Act::EscWhenDrawing,    0,       0,    Files::NoShots,                    nullptr},
    RobustnessCase{"FifoAtTexture",           windowed640,   Prepare::FifoTexture,    {textureMissing, sceneFailed}, Act::Nothing, 0,   1,    Files::NoShots,                    nullptr},
    RobustnessCase{"FolderAtTexture",         windowed640,   Prepare::FolderTexture,  {textureMissing, sceneFailed}, Act::Nothing, 0,   1,    Files::NoShots,                    nullptr}),
    [](const ::testing::TestParamInfo<RobustnessCase>& info) { return Describe(info.param); });
// clang-format on

}  // namespace
