// The real program at the edges of its process, as a hostile environment or a careless user sets
// them: two programs writing screenshots into one folder, temporary files left by earlier runs and
// a program killed while writing, a file-size limit, closed standard descriptors, a settings file
// swapped between a FIFO and a file while the program starts, a window made huge from outside, and
// too few file descriptors to reach the display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "program_runner.h"
#include "x_display.h"

namespace fs = std::filesystem;

namespace {

constexpr const char windowed640[] = "fullscreen=n\nwidth=640\nheight=480\n";

std::vector<std::string> TemporaryFiles(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".tmp") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// An X server of the test's own beside the suite's, so that two programs can each hold a key of
// their own at once (a display gives its keys to one window only).
class PrivateDisplay {
public:
    explicit PrivateDisplay(const char* screen) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            // The server ends with the test, even one that crashed.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const int devNull = open("/dev/null", O_RDWR);
            dup2(devNull, 1);
            dup2(devNull, 2);
            const std::string displayFd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen, "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the number and the newline apart, and ends if the pipe is closed between
        // the two: the whole line is read.
        std::string line;
        pollfd ready = {fds[0], POLLIN, 0};
        char got = 0;
        while (pid > 0 && line.size() < 16 && poll(&ready, 1, 20000) == 1 && read(fds[0], &got, 1) == 1 &&
               got != '\n') {
            line += got;
        }
        if (got == '\n' && !line.empty()) name = ":" + line;
        close(fds[0]);
    }
    ~PrivateDisplay() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const std::string& Name() const { return name; }

private:
    pid_t pid = -1;
    std::string name;
};

// DISPLAY names another display for as long as the object lives: XSession and the key helpers
// (xdotool) then work there.
class OnDisplay {
public:
    explicit OnDisplay(const std::string& name) {
        if (const char* current = std::getenv("DISPLAY")) saved = current;
        setenv("DISPLAY", name.c_str(), 1);
    }
    ~OnDisplay() {
        if (saved) {
            setenv("DISPLAY", saved->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }

private:
    std::optional<std::string> saved;
};

// The peak resident memory of a live process (VmHWM), in MiB; negative when it cannot be read.
double PeakResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return -1;
}

class Edges : public ::testing::Test {
protected:
    void TearDown() override { RemoveWorkDir(dir); }

    // Waits for the program's window and its first frames, and gives it the keyboard.
    Window DrawingWindow(XSession& session, const std::string& output) {
        const Window window = session.WaitForWindow("Lumaveth", 30);
        EXPECT_NE(window, 0u) << ReadFile(output);
        if (window == 0) return 0;
        EXPECT_TRUE(session.WaitForPicture(window, 30)) << ReadFile(output);
        session.Focus(window);
        return window;
    }

    XSession x;
    std::string dir;
};

// Two programs on two displays, F12 held in both at once, one working folder: every shot written
// keeps a number of its own (each name is created once, and each stays), and no temporary file is
// left. The displays differ in width, so each program's shots can be told apart by their size.
// The key is let go once both have written a few, within a second; a machine fast enough to take
// all 999 names meanwhile makes the programs replace screen998.bmp, as they must then: that one
// name may be created again, and still holds a whole shot.
TEST_F(Edges, TwoProgramsInOneFolderKeepEveryShot) {
    PrivateDisplay first("320x240x24");
    PrivateDisplay second("328x240x24");
    ASSERT_FALSE(first.Name().empty() || second.Name().empty()) << "Xvfb did not start";
    dir = MakeWorkDir("fullscreen=n\nwidth=160\nheight=120\n");
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.c_str(), IN_CREATE | IN_MOVED_TO), 0);

    const std::string secondOutput = dir + "/second-output.txt";
    ProgramRun one(dir, [&] { setenv("DISPLAY", first.Name().c_str(), 1); });
    ProgramRun two(dir, [&] {
        setenv("DISPLAY", second.Name().c_str(), 1);
        const int out = open(secondOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
    });
    {
        OnDisplay on(first.Name());
        XSession session;
        ASSERT_TRUE(session.Open()) << first.Name();
        ASSERT_NE(DrawingWindow(session, one.Output()), 0u);
    }
    {
        OnDisplay on(second.Name());
        XSession session;
        ASSERT_TRUE(session.Open()) << second.Name();
        ASSERT_NE(DrawingWindow(session, secondOutput), 0u);
    }
    {
        OnDisplay on(first.Name());
        KeyDown("F12");
    }
    {
        OnDisplay on(second.Name());
        KeyDown("F12");
    }
    // ShotsBySize: how many screenshots of each file size the folder holds.
    const auto shotsBySize = [&] {
        std::map<std::uintmax_t, int> counts;
        std::error_code error;
        for (const std::string& name : ScreenshotFiles(dir)) {
            const std::uintmax_t size = fs::file_size(fs::path(dir) / name, error);
            if (!error) ++counts[size];
        }
        return counts;
    };
    // Held until each has written a few shots, not for a set time: at these sizes the two together
    // can fill all 999 names within a second, and screen998.bmp is then replaced, as it should be.
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::map<std::uintmax_t, int> counts = shotsBySize();
            return counts.size() == 2 && counts.begin()->second >= 3 && counts.rbegin()->second >= 3;
        },
        20));
    for (const std::string& name : {first.Name(), second.Name()}) {
        OnDisplay on(name);
        KeyUp("F12");
    }
    WaitForScreenshots(dir, 0, 20, 0.5);
    for (const std::string& name : {first.Name(), second.Name()}) {
        OnDisplay on(name);
        HoldKey("Escape");
    }
    EXPECT_EQ(one.WaitForExit(20), 0) << ReadFile(one.Output());
    EXPECT_EQ(two.WaitForExit(20), 0) << ReadFile(secondOutput);

    // Each creation of a screenshot's name, whether by a link or by a rename onto it.
    std::map<std::string, int> created;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            const std::string name = event->len > 0 ? event->name : "";
            if (name.size() == 13 && name.rfind("screen", 0) == 0 && name.ends_with(".bmp")) ++created[name];
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);

    const std::vector<std::string> files = ScreenshotFiles(dir);
    // All names taken: from then on each shot replaces screen998.bmp.
    const bool allNamesTaken = files.size() == 999;
    std::map<std::uintmax_t, int> bySize;
    for (const std::string& name : files) {
        EXPECT_TRUE(WholeBmp(dir + "/" + name)) << name;
        if (allNamesTaken && name == "screen998.bmp") {
            EXPECT_GE(created[name], 1) << name;
        } else {
            EXPECT_EQ(created[name], 1) << name << " was created more than once: a shot was replaced ("
                                        << files.size() << " names taken)";
        }
        ++bySize[fs::file_size(fs::path(dir) / name)];
    }
    EXPECT_EQ(created.size(), files.size()) << "every name created is still there";
    EXPECT_EQ(bySize.size(), 2u) << "both programs wrote shots";
    for (const auto& [size, count] : bySize) EXPECT_GE(count, 2) << "shots of " << size << " bytes";
    EXPECT_EQ(TemporaryFiles(dir), std::vector<std::string>{});
}

// Temporary files of earlier runs (an older version's screen000.bmp.N.tmp, anything *.tmp) block no
// shot and are left as they are; a program killed while it writes leaves no temporary file and no
// partial screenshot.
TEST_F(Edges, LeftoverTemporaryFilesBlockNothingAndAKilledWriterLeavesNone) {
    ASSERT_TRUE(x.Open());
    dir = MakeWorkDir(windowed640);
    std::vector<std::string> leftovers = {"screen001.bmp.0.tmp", "screenshot.1.0.tmp", "x.tmp"};
    for (int n = 0; n < 10; ++n) leftovers.push_back("screen000.bmp." + std::to_string(n) + ".tmp");
    std::sort(leftovers.begin(), leftovers.end());
    for (const std::string& name : leftovers) std::ofstream(fs::path(dir) / name) << "left";

    auto program = std::make_unique<ProgramRun>(dir);
    ASSERT_NE(DrawingWindow(x, program->Output()), 0u);
    HoldKey("F12", 0.3);
    ASSERT_GE(WaitForScreenshots(dir, 0), 1u) << ReadFile(program->Output());
    EXPECT_TRUE(WholeBmp(dir + "/screen000.bmp"));
    EXPECT_EQ(TemporaryFiles(dir), leftovers);
    EXPECT_EQ(ReadFile(dir + "/screen000.bmp.9.tmp"), "left");

    // Killed with F12 held: it is writing a shot at almost any moment.
    KeyDown("F12");
    SleepSeconds(0.5);
    kill(program->Pid(), SIGKILL);
    EXPECT_EQ(program->WaitForExit(10), 128 + SIGKILL);
    KeyUp("F12");
    program.reset();
    EXPECT_EQ(TemporaryFiles(dir), leftovers) << "the killed program left a temporary file";
    for (const std::string& name : ScreenshotFiles(dir)) EXPECT_TRUE(WholeBmp(dir + "/" + name)) << name;
}

// A file-size limit below one screenshot (the desktop's 3.75 MiB, the limit 2000 KiB) is a full disk:
// no file, no temporary, the program goes on drawing and ends with 0 at Esc.
TEST_F(Edges, AFileSizeLimitIsAFullDisk) {
    ASSERT_TRUE(x.Open());
    dir = MakeWorkDir(windowed640);
    ProgramRun program(dir, [] {
        rlimit limit = {2000 * 1024, 2000 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    const Window window = DrawingWindow(x, program.Output());
    ASSERT_NE(window, 0u);
    HoldKey("F12", 0.5);
    SleepSeconds(0.5);
    ASSERT_TRUE(program.Running()) << "ended by " << program.WaitForExit(0) << ": "
                                   << ReadFile(program.Output());
    EXPECT_EQ(ScreenshotFiles(dir), std::vector<std::string>{});
    EXPECT_EQ(TemporaryFiles(dir), std::vector<std::string>{});
    EXPECT_TRUE(x.WaitForPicture(window, 10)) << "the frames go on";
    HoldKey("Escape");
    EXPECT_EQ(program.WaitForExit(20), 0) << ReadFile(program.Output());
}

// Started with standard input, output and error closed, and a library that writes diagnostics to
// standard error (Mesa's loader, LIBGL_DEBUG=verbose): those go to /dev/null, not into the X
// connection; the program draws and ends on SIGTERM with 0.
TEST_F(Edges, ClosedStandardDescriptorsGoNowhere) {
    ASSERT_TRUE(x.Open());
    dir = MakeWorkDir(windowed640);
    ProgramRun program(dir, [] {
        setenv("LIBGL_DEBUG", "verbose", 1);
        close(0);
        close(1);
        close(2);
    });
    const Window window = x.WaitForWindow("Lumaveth", 30);
    ASSERT_NE(window, 0u) << "no window";
    ASSERT_TRUE(x.WaitForPicture(window, 30));
    for (int standard = 0; standard <= 2; ++standard) {
        const fs::path link = "/proc/" + std::to_string(program.Pid()) + "/fd/" + std::to_string(standard);
        std::error_code error;
        EXPECT_EQ(fs::read_symlink(link, error).string(), "/dev/null") << "descriptor " << standard;
    }
    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(20), 0) << "SIGTERM ends it";
}

// data/init.txt swapped between a regular file and a FIFO nobody writes to, as fast as the kernel
// swaps names, while the program starts: every start reads the file or counts it missing (and asks
// its question), and none waits for the FIFO.
TEST_F(Edges, ASettingsFileSwappedWithAFifoNeverHoldsTheStart) {
    ASSERT_TRUE(x.Open());
    dir = MakeWorkDir(windowed640);
    const std::string data = dir + "/data";
    ASSERT_EQ(mkfifo((data + "/swap").c_str(), 0644), 0);
    const int folder = open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::thread swapper([&] {
        while (!stop) {
            if (renameat2(folder, "init.txt", folder, "swap", RENAME_EXCHANGE) == 0) ++swaps;
        }
    });
    int held = 0;
    constexpr int starts = 40;
    for (int start = 0; start < starts; ++start) {
        ProgramRun program(dir);
        bool started = false;
        WaitUntil(
            [&] {
                // A timeout just long enough for one look at the windows.
                started = x.WaitForWindow("Lumaveth", 0.001) != 0 ||
                          x.WaitForWindow("Start FullScreen?", 0.001) != 0;
                return started || !program.Running();
            },
            10, 0.02);
        if (!started) ++held;
        // Killed wherever it is; its window and box go with it before the next start.
    }
    stop = true;
    swapper.join();
    close(folder);
    EXPECT_GT(swaps.load(), 1000) << "the names were swapped";
    EXPECT_EQ(held, 0) << held << " of " << starts << " starts hung";
    EXPECT_TRUE(x.WaitForWindowGone("Lumaveth", 5));
    EXPECT_TRUE(x.WaitForWindowGone("Start FullScreen?", 5));
}

// Another program makes the window 32767 x 32767 (xdotool windowsize), again and again: the window
// is put back within Win32's largest tracking size before it is drawn at the larger size, so the
// driver never allocates for it; the program goes on drawing and ends with 0 at Esc.
TEST_F(Edges, AnOutsideResizeIsHeldToTheLargestWindow) {
    ASSERT_TRUE(x.Open());
    const ScreenRect screen = x.ScreenSize();
    dir = MakeWorkDir(windowed640);
    ProgramRun program(dir);
    const Window window = DrawingWindow(x, program.Output());
    ASSERT_NE(window, 0u);
    for (int round = 0; round < 5; ++round) {
        const std::string command =
            "xdotool windowsize " + std::to_string(window) + " 32767 32767 >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        SleepSeconds(0.3);
        ASSERT_TRUE(program.Running())
            << "ended by " << program.WaitForExit(0) << ": " << ReadFile(program.Output());
    }
    const ScreenRect client = x.Geometry(window);
    EXPECT_LE(client.width, screen.width);
    EXPECT_LE(client.height, screen.height - 23) << "the screen less the caption";
    EXPECT_GT(client.width, 640) << "it is as large as the limit lets it be";
    EXPECT_TRUE(x.WaitForPicture(window, 10));
    const double peak = PeakResidentMiB(program.Pid());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 1024) << "MiB at the most: nothing was allocated for a 32767 x 32767 window";
    HoldKey("Escape");
    EXPECT_EQ(program.WaitForExit(20), 0) << ReadFile(program.Output());
}

// With too few file descriptors to reach the display, the message says so instead of blaming the
// display, and the program ends with 1.
TEST_F(Edges, TooFewDescriptorsAreNamedAsTheCause) {
    ASSERT_TRUE(x.Open());
    dir = MakeWorkDir(windowed640);
    ProgramRun program(dir, [] {
        rlimit limit = {6, 6};
        setrlimit(RLIMIT_NOFILE, &limit);
    });
    EXPECT_EQ(program.WaitForExit(30), 1);
    const std::string output = ReadFile(program.Output());
    EXPECT_NE(output.find("too many open files"), std::string::npos) << output;
    EXPECT_EQ(output.find("cannot open display"), std::string::npos) << output;
}

}  // namespace
