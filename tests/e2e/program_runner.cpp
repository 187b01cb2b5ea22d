// The real program in a working directory of its own: started with its output kept, waited for
// or killed, and the screenshots it writes there counted and waited for.
#include "program_runner.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

// Null initText leaves data/init.txt out, while an empty text creates an empty file. mkdtemp
// replaces the X's inside pattern itself, which is why pattern is a modifiable string and made
// points into it. An empty result means that no folder could be made; later filesystem errors,
// such as a missing texture to copy, throw.
std::string MakeWorkDir(const char* initText, bool withTexture) {
    std::string pattern = (fs::temp_directory_path() / "lumaveth-e2e-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    if (!made) return {};
    fs::path dir(made);
    fs::create_directories(dir / "data");
    if (initText) {
        std::ofstream(dir / "data" / "init.txt", std::ios::binary) << initText;
    }
    if (withTexture) {
        fs::copy_file(fs::path(LUMAVETH_DATA_DIR) / "Earth.JPG", dir / "data" / "Earth.JPG");
    }
    return dir.string();
}

void RemoveWorkDir(const std::string& dir) {
    // With an error code remove_all reports failure instead of throwing, so cleaning up cannot
    // fail a test.
    std::error_code ignored;
    if (!dir.empty()) fs::remove_all(dir, ignored);
}

ProgramRun::ProgramRun(const std::string& workDir) : ProgramRun(workDir, {}) {}

// If fork fails, pid is -1: Running is then false and WaitForExit returns -1 at once.
ProgramRun::ProgramRun(const std::string& workDir, const std::function<void()>& inChild) {
    outputPath = (fs::path(workDir) / "program-output.txt").string();
    pid = fork();
    if (pid == 0) {
        // _exit, not exit: the child must not run the test's exit handlers or flush its copied
        // output buffers. 126 marks a folder that could not be entered, 127 below a program that
        // could not be executed.
        if (chdir(workDir.c_str()) != 0) _exit(126);
        // Opened after the chdir, so workDir has to be an absolute path for outputPath to name the
        // same file in both processes.
        FILE* out = freopen(outputPath.c_str(), "w", stderr);
        // Both streams share one open file and thus one offset, so neither overwrites what the
        // other wrote.
        if (out) dup2(fileno(stderr), STDOUT_FILENO);
        if (inChild) inChild();
        execl(LUMAVETH_BINARY, LUMAVETH_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
}

ProgramRun::~ProgramRun() {
    if (Running()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// More than a question: the first call after the program's end also reaps it and stores its exit
// code, and later calls answer from that. A program ended by SIGKILL (9) gives 128 + 9 = 137.
bool ProgramRun::Running() {
    if (pid <= 0 || exitCode >= 0) return false;
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == 0) return true;
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

int ProgramRun::WaitForExit(double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (Running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            exitCode = -1;
            return -1;
        }
        SleepSeconds(0.02);
    }
    return exitCode;
}

std::vector<std::string> ScreenshotFiles(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // "screen" (6) + three characters + ".bmp" (4) = 13. The three are not checked to be
        // digits; their fixed width makes the sort by name an order by number.
        if (name.size() == 13 && name.rfind("screen", 0) == 0 && name.ends_with(".bmp"))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A screenshot is whole once the file is as long as the size in its BITMAPFILEHEADER.
bool WholeBmp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[6] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    // The size is little-endian in bytes 2 to 5: 36 00 3C 00 gives 0x3C0036 = 3,932,214. The top
    // byte is widened before its shift, since a value of 0x80 or more would not fit in an int.
    const std::uintmax_t declared =
        header[2] | header[3] << 8 | header[4] << 16 | std::uintmax_t{header[5]} << 24;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return !error && header[0] == 'B' && header[1] == 'M' && size == declared;
}

std::size_t WaitForScreenshots(const std::string& dir, std::size_t before, double timeoutSeconds,
                               double quietSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    const auto quiet = std::chrono::duration<double>(quietSeconds);
    std::size_t count = ScreenshotFiles(dir).size();
    // The quiet time starts with this call, so even files that were already there are watched for
    // quietSeconds.
    auto lastChange = Clock::now();
    while (Clock::now() < deadline) {
        const std::vector<std::string> files = ScreenshotFiles(dir);
        if (files.size() != count) {
            count = files.size();
            lastChange = Clock::now();
        }
        // A file counts by name as soon as it exists, so the size check holds the return back
        // while the last one is still being written.
        if (count > before && Clock::now() - lastChange >= quiet &&
            std::all_of(files.begin(), files.end(),
                        [&](const std::string& name) { return WholeBmp((fs::path(dir) / name).string()); }))
            return count;
        SleepSeconds(0.02);
    }
    // On a timeout the extra files are hidden by returning before, so a caller testing for more
    // than before sees the failure.
    return count > before ? before : count;
}

// A file that cannot be opened gives an empty string, so this can be used freely in failure
// messages.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void SleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The condition is asked before the clock, so it is tried at least once even with a timeout of
// zero.
bool WaitUntil(const std::function<bool()>& condition, double timeoutSeconds, double pollSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        SleepSeconds(pollSeconds);
    }
    return true;
}
