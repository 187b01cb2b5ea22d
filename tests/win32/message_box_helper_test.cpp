// The program's side of the message box helper, against helpers that misbehave (scripts standing in
// for the helper, with a background process standing in for SDL's dialog process), the real helper
// and the in-process box killed while their dialogs are up, and where the helper is looked for.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/sdl/sdl_message_box_child.h"
#include "platform/win32/sdl/sdl_message_box_helper_path.h"
#include "platform/win32/sdl/sdl_message_box_in_process.h"
#include "platform/win32/sdl/termination_signals.h"

namespace {

namespace fs = std::filesystem;
using win32::HelperResult;

constexpr int idYes = 6;
constexpr int idNo = 7;

win32::SdlBoxRequest Question(const std::string& caption) {
    win32::SdlBoxRequest request;
    request.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    request.caption = caption;
    request.text = "Run in fullscreen mode?";
    request.count = 2;
    request.buttons[0] = {idYes, SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, "Yes"};
    request.buttons[1] = {idNo, SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, "No"};
    return request;
}

// Gone or a zombie: a process killed outright may take a moment to be so.
bool Gone(pid_t pid) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {  // orphans come to this process (subreaper)
        }
        if (kill(pid, 0) != 0) {
            return true;
        }
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos && line.compare(close, 3, ") Z") == 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::string Output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    pclose(pipe);
    return output;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

std::string Title(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    char* name = nullptr;
    if (title.empty() && XFetchName(display, window, &name) && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

bool HasViewable(Display* display, Window parent, const std::string& caption, int depth) {
    Window root = 0;
    Window parentOut = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) {
        return false;
    }
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        found = (XGetWindowAttributes(display, children[i], &attributes) &&
                 attributes.map_state == IsViewable && Title(display, children[i]) == caption) ||
                (depth > 0 && HasViewable(display, children[i], caption, depth - 1));
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

bool WaitFor(bool expected, const std::string& caption, int seconds) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XSetErrorHandler(IgnoreXErrors);  // windows come and go while the tree is walked
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool seen = HasViewable(display, DefaultRootWindow(display), caption, 2) == expected;
    while (!seen && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        seen = HasViewable(display, DefaultRootWindow(display), caption, 2) == expected;
    }
    XCloseDisplay(display);
    return seen;
}

class MessageBoxHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::termination::Watch();
        win32::termination::Take();
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        char pattern[] = "/tmp/lumaveth-box-helper.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        win32::termination::Take();
        fs::remove_all(folder);
        alarm(0);
    }

    // A helper script: BODY runs under sh with the box's arguments; DIR is this test's folder.
    std::string Script(const std::string& name, const std::string& body) {
        const std::string path = folder + "/" + name;
        std::ofstream(path) << "#!/bin/sh\nDIR='" << folder << "'\n" << body << "\n";
        chmod(path.c_str(), 0755);
        return path;
    }

    // The ids a helper wrote into DIR/pids, one a line.
    std::vector<pid_t> Recorded() {
        std::vector<pid_t> pids;
        std::ifstream file(folder + "/pids");
        for (long pid; file >> pid;) {
            pids.push_back(static_cast<pid_t>(pid));
        }
        return pids;
    }

    std::string folder;
};

TEST_F(MessageBoxHelperTest, HostileHelpersGiveTheirAnswerOrNoneAndLeaveNoProcess) {
    struct Case {
        const char* name;
        const char* body;
        HelperResult result;
        int chosen;
    };
    const Case cases[] = {
        {"answers No", "echo 7", HelperResult::Chosen, idNo},
        {"closes the box", "echo -1", HelperResult::Closed, -1},
        {"answers and stays", "echo $$ >>\"$DIR/pids\"; echo 7; exec sleep 600", HelperResult::Chosen, idNo},
        {"answers and its dialog stays", "sleep 600 & echo $! >>\"$DIR/pids\"; echo 6", HelperResult::Chosen,
         idYes},
        {"killed with its dialog up", "sleep 600 & echo $! >>\"$DIR/pids\"; kill -KILL $$",
         HelperResult::Failed, -1},
        {"exits without an answer", "exit 0", HelperResult::Failed, -1},
        {"shows no box", "echo 'no display' >&2; exit 3", HelperResult::Failed, -1},
        {"closes its output and stays", "exec >&-; echo $$ >>\"$DIR/pids\"; exec sleep 600",
         HelperResult::Failed, -1},
        {"floods lines", "exec yes 1234567890", HelperResult::Failed, -1},
        {"floods one line", "exec cat /dev/zero", HelperResult::Failed, -1},
        {"answers a button the box lacks", "echo 2", HelperResult::Failed, -1},
        {"answers garbage", "echo banana", HelperResult::Failed, -1},
        {"answers with blanks", "echo ' 7'", HelperResult::Failed, -1},
        {"answers without a newline", "printf 7", HelperResult::Failed, -1},
        {"answers after text", "echo 'Yes'; echo 6", HelperResult::Failed, -1},
        {"cannot be run", "exit 127", HelperResult::NotStarted, -1},
        {"hangs until a termination signal",
         "echo $$ >>\"$DIR/pids\"; sleep 600 & echo $! >>\"$DIR/pids\"; kill -TERM $PPID; exec sleep 600",
         HelperResult::Terminated, -1},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(folder + "/pids");
        const std::string helper = Script("helper" + std::to_string(++number), c.body);
        alarm(60);  // a wait that never ends ends the test instead
        int chosen = -1;
        EXPECT_EQ(win32::RunMessageBoxHelper(helper, Question("box"), &chosen), c.result);
        alarm(0);
        if (c.result == HelperResult::Chosen) {
            EXPECT_EQ(chosen, c.chosen);
        }
        EXPECT_EQ(win32::termination::Take(), c.result == HelperResult::Terminated);
        for (pid_t pid : Recorded()) {
            EXPECT_TRUE(Gone(pid)) << "process " << pid << " outlived the box";
            kill(pid, SIGKILL);  // what outlived it would keep the test's output open
        }
    }
}

TEST_F(MessageBoxHelperTest, HelperGetsTheBoxAsItsArguments) {
    const std::string helper = Script("helper", "printf '%s|' \"$@\" >\"$DIR/arguments\"; echo 6");
    win32::SdlBoxRequest request = Question("Lumaveth");
    request.text = "two words\nand a line";
    int chosen = -1;
    ASSERT_EQ(win32::RunMessageBoxHelper(helper, request, &chosen), HelperResult::Chosen);
    std::ifstream file(folder + "/arguments");
    std::stringstream arguments;
    arguments << file.rdbuf();
    EXPECT_EQ(arguments.str(), std::to_string(request.flags) + "|Lumaveth|two words\nand a line|6|" +
                                   std::to_string(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) + "|Yes|7|" +
                                   std::to_string(SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) + "|No|");
    EXPECT_EQ(win32::RunMessageBoxHelper(folder + "/missing", request, &chosen), HelperResult::NotStarted);
}

// The real helper killed outright while its dialog is up: SDL's dialog process goes with it.
TEST_F(MessageBoxHelperTest, RealHelperKilledTakesItsDialogAlong) {
    const std::string helper =
        Script("helper", std::string("echo $$ >\"$DIR/pids\"; exec '") + LUMAVETH_BUILT_HELPER + "' \"$@\"");
    const std::string caption = "Lumaveth helper killed";
    std::atomic<bool> shown{false};
    std::thread killer([&] {
        shown = WaitFor(true, caption, 20);
        std::vector<pid_t> pids = Recorded();
        if (!pids.empty()) {
            kill(pids[0], SIGKILL);
        }
    });
    int chosen = -1;
    alarm(60);
    const HelperResult result = win32::RunMessageBoxHelper(helper, Question(caption), &chosen);
    alarm(0);
    killer.join();
    ASSERT_TRUE(shown) << "the helper showed no box";
    EXPECT_EQ(result, HelperResult::Failed);
    EXPECT_TRUE(WaitFor(false, caption, 5)) << "the dialog outlived its helper";
}

// The box in the program's own process: a termination signal closes it, and it dies with the
// program killed outright.
TEST_F(MessageBoxHelperTest, InProcessBoxClosedBySignalAndGoneWithTheProgram) {
    const std::string caption = "Lumaveth in process";
    // The signal comes from a process of its own that looks at the display: a thread of this one
    // looking while the box forks its dialog would hand the dialog what it holds at that moment,
    // popen's pipe (whose end the thread then waits for as long as the dialog lives) or Xlib's lock
    // (which the dialog then waits for for ever), and the signal would never be sent.
    const pid_t program = getpid();
    const pid_t signaller = fork();
    ASSERT_GE(signaller, 0);
    if (signaller == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const bool shown = WaitFor(true, caption, 20);
        kill(program, SIGTERM);
        _exit(shown ? 0 : 1);
    }
    int chosen = -1;
    alarm(60);
    EXPECT_FALSE(win32::ShowSdlBoxInProcess(Question(caption), &chosen));
    alarm(0);
    int status = 0;
    ASSERT_EQ(waitpid(signaller, &status, 0), signaller);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no box was shown";
    EXPECT_TRUE(win32::termination::Take());
    EXPECT_TRUE(WaitFor(false, caption, 5)) << "the dialog outlived the signal";

    const std::string killedCaption = "Lumaveth in process killed";
    const pid_t killed = fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        win32::ShowSdlBoxInProcess(Question(killedCaption), &chosen);
        _exit(0);
    }
    ASSERT_TRUE(WaitFor(true, killedCaption, 20)) << "no box was shown";
    kill(killed, SIGKILL);
    waitpid(killed, nullptr, 0);
    EXPECT_TRUE(WaitFor(false, killedCaption, 5)) << "the dialog outlived the program";
}

TEST_F(MessageBoxHelperTest, HelperIsARegularExecutableBesideTheProgram) {
    const std::string program = folder + "/lumaveth";
    const std::string helper = folder + "/lumaveth-message-box";
    Script("lumaveth", "exit 0");
    Script("elsewhere", "exit 0");
    struct Case {
        const char* name;
        const char* make;  // made in the folder before the look
        bool found;
    };
    const Case cases[] = {
        {"an executable file", "cp elsewhere lumaveth-message-box", true},
        {"missing", "true", false},
        {"a link to an executable", "ln -s elsewhere lumaveth-message-box", false},
        {"a folder", "mkdir lumaveth-message-box", false},
        {"a file not executable", "cp elsewhere lumaveth-message-box && chmod a-x lumaveth-message-box",
         false},
        {"a FIFO", "mkfifo lumaveth-message-box", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(helper);
        ASSERT_EQ(std::system(("cd '" + folder + "' && " + c.make).c_str()), 0);
        EXPECT_EQ(win32::HelperBeside(program), c.found ? helper : "");
    }
    EXPECT_EQ(win32::HelperBeside("lumaveth"), "") << "a relative path says nothing";
    EXPECT_EQ(win32::HelperBeside(""), "");
}

// The probe leaves its first folder and prints the program's path and the helper it finds.
TEST_F(MessageBoxHelperTest, ProgramFoundAsStartedFromAnyFolderAndWithoutProc) {
    char real[PATH_MAX];
    ASSERT_NE(realpath(LUMAVETH_PATH_PROBE, real), nullptr);
    const std::string probe = real;
    const std::string probeFolder = probe.substr(0, probe.rfind('/'));
    const std::string expected = probe + "\n" + probeFolder + "/lumaveth-message-box\n";
    ASSERT_TRUE(fs::is_regular_file(probeFolder + "/lumaveth-message-box"));
    fs::create_symlink(probe, folder + "/linked probe");
    EXPECT_EQ(Output("'" + probe + "'"), expected) << "by its absolute path";
    EXPECT_EQ(Output("cd '" + probeFolder + "' && ./" + fs::path(probe).filename().string()), expected)
        << "by a path relative to the folder it started in";
    EXPECT_EQ(Output("cd '" + folder + "' && './linked probe'"), expected)
        << "through a link in another folder";
    EXPECT_EQ(Output("cd '" + probeFolder + "' && PATH=. " + fs::path(probe).filename().string()), expected)
        << "through a relative PATH";
    // A copy elsewhere finds no helper, though the build's is still where the build put it.
    fs::copy_file(probe, folder + "/probe copy");
    EXPECT_EQ(Output("cd / && '" + folder + "/probe copy'"), folder + "/probe copy\n\n")
        << "a copy without a helper beside it";
    // No /proc: a mount namespace of its own with an empty /proc.
    const std::string withoutProc =
        "unshare -rm sh -c 'mount -t tmpfs none /proc && test ! -e /proc/self && exec \"$0\"' '" + probe +
        "'";
    if (std::system((withoutProc + " >/dev/null 2>&1").c_str()) != 0) {
        GTEST_SKIP() << "no mount namespace of its own here (unshare -rm)";
    }
    EXPECT_EQ(Output(withoutProc), expected) << "without /proc";
}

}  // namespace
