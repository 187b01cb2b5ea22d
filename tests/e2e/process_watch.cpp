// The program's process seen from /proc and as the test's subreaper: its id, its processor time, and
// the processes that outlive it.
#include "process_watch.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <vector>

#include "program_runner.h"

namespace fs = std::filesystem;

namespace {

// The fields of /proc/PID/stat after the command name (which may hold blanks), from state on.
bool StatFields(const fs::path& stat, std::string* comm, std::vector<std::string>* fields) {
    const std::string pid = stat.parent_path().filename().string();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return false;
    // Read with read(2): a process that ends between the open and the read makes it fail with
    // ESRCH, which a stream would throw as an exception.
    const int fd = open(stat.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string text;
    char buffer[1024];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    if (got < 0) return false;
    std::size_t open = text.find('(');
    std::size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    *comm = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 1));
    fields->clear();
    for (std::string field; rest >> field;) fields->push_back(field);
    return fields->size() > 13;
}

}  // namespace

void BecomeSubreaper() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

pid_t ProgramPid(double timeoutSeconds) {
    const std::string me = std::to_string(getpid());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::string comm;
            std::vector<std::string> fields;
            // fields[1] is the parent's id.
            if (StatFields(entry.path() / "stat", &comm, &fields) && fields[1] == me && comm == "lumaveth") {
                return static_cast<pid_t>(std::stol(entry.path().filename().string()));
            }
        }
        SleepSeconds(0.01);
    }
    return -1;
}

double CpuSeconds(pid_t pid) {
    std::string comm;
    std::vector<std::string> fields;
    if (!StatFields(fs::path("/proc") / std::to_string(pid) / "stat", &comm, &fields)) return -1;
    // utime and stime are the 14th and 15th fields of the line, 12th and 13th from state on.
    const double ticks = std::stod(fields[11]) + std::stod(fields[12]);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool NoProcessOutlives(double timeoutSeconds, std::string* survivors) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(-1, &status, WNOHANG);
        if (done < 0 && errno == ECHILD) return true;
        if (done > 0) continue;  // one that has ended: reaped
        if (std::chrono::steady_clock::now() > deadline) break;
        SleepSeconds(0.05);
    }
    const std::string me = std::to_string(getpid());
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::string comm;
        std::vector<std::string> fields;
        if (StatFields(entry.path() / "stat", &comm, &fields) && fields[1] == me) {
            *survivors += entry.path().filename().string() + " (" + comm + ") ";
        }
    }
    return false;
}
