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
    std::error_code ignored;
    if (!dir.empty()) fs::remove_all(dir, ignored);
}

ProgramRun::ProgramRun(const std::string& workDir) {
    outputPath = (fs::path(workDir) / "program-output.txt").string();
    pid = fork();
    if (pid == 0) {
        if (chdir(workDir.c_str()) != 0) _exit(126);
        FILE* out = freopen(outputPath.c_str(), "w", stderr);
        if (out) dup2(fileno(stderr), STDOUT_FILENO);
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
        if (name.size() == 13 && name.rfind("screen", 0) == 0 && name.ends_with(".bmp"))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void SleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
