// The helper is not trusted to behave: it may die with its dialog still up (SDL's X11 box forks
// the process that shows it), close its output and stay, print without end or print nonsense. The
// wait therefore watches the helper's exit as well as its output, reads one short line at most,
// and ends with the whole process group killed.
#include "platform/win32/sdl/sdl_message_box_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <vector>

#include "platform/win32/sdl/termination_signals.h"

namespace win32 {

namespace {

// Longer than any id the helper prints ("-1\n", "7\n"): more is not an answer.
constexpr std::size_t answerLimit = 16;
// A helper that closed its output without an answer has this long to exit.
constexpr long exitGraceMilliseconds = 1000;
constexpr int pollMilliseconds = 100;

long NowMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

bool Exited(pid_t child) {
    siginfo_t info = {};
    // WNOWAIT: the helper stays a zombie, so its id, which is also its group's, cannot be reused
    // before the group is killed.
    return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == child;
}

int EndGroup(pid_t child) {
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// The answer: a button's id or -1, in decimal, then a newline and nothing else.
bool ParseAnswer(const std::string& line, const SdlBoxRequest& request, int* chosen) {
    if (line.size() < 2 || line.back() != '\n') {
        return false;
    }
    int id = 0;
    const char* end = line.data() + line.size() - 1;
    std::from_chars_result parsed = std::from_chars(line.data(), end, id);
    if (parsed.ec != std::errc() || parsed.ptr != end) {
        return false;
    }
    bool known = id == -1;
    for (int i = 0; i < request.count; ++i) {
        known = known || request.buttons[i].id == id;
    }
    if (known) {
        *chosen = id;
    }
    return known;
}

}  // namespace

HelperResult RunMessageBoxHelper(const std::string& helper, const SdlBoxRequest& request, int* chosen) {
    // Everything the child needs is made before fork: after it, only exec-safe calls.
    std::vector<std::string> arguments = {helper, std::to_string(request.flags), request.caption,
                                          request.text};
    for (int i = 0; i < request.count; ++i) {
        arguments.push_back(std::to_string(request.buttons[i].id));
        arguments.push_back(std::to_string(request.buttons[i].flags));
        arguments.push_back(request.buttons[i].text);
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int answer[2];
    if (pipe2(answer, O_CLOEXEC) != 0) {
        return HelperResult::NotStarted;
    }
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(answer[0]);
        close(answer[1]);
        return HelperResult::NotStarted;
    }
    if (child == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) {
            _exit(1);  // the program died before the line above
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        dup2(answer[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    setpgid(child, child);  // also here, so that the group exists whichever runs first
    close(answer[1]);
    fcntl(answer[0], F_SETFL, O_NONBLOCK);

    std::string line;
    bool open = true;
    bool exited = false;
    bool terminated = false;
    long closedAt = 0;
    while (true) {
        if (termination::Pending()) {
            terminated = true;
            break;
        }
        // Its exit first, then its output: whatever it wrote before it exited is read.
        exited = Exited(child);
        while (open && line.find('\n') == std::string::npos && line.size() <= answerLimit) {
            char buffer[answerLimit];
            const ssize_t got = read(answer[0], buffer, sizeof buffer);
            if (got > 0) {
                line.append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                open = got < 0 && errno == EAGAIN;
                if (open) {
                    break;  // nothing more for now
                }
            }
        }
        if (exited || line.find('\n') != std::string::npos || line.size() > answerLimit) {
            break;
        }
        if (!open) {
            if (closedAt == 0) {
                closedAt = NowMilliseconds();
            } else if (NowMilliseconds() - closedAt > exitGraceMilliseconds) {
                break;  // closed its output and stays: no answer is coming
            }
        }
        pollfd waits[2] = {{open ? answer[0] : -1, POLLIN, 0}, {termination::WakeDescriptor(), POLLIN, 0}};
        // The timeout covers the helper's exit, which no descriptor shows while anything it
        // started holds its output open, and a signal between the look at Pending and the poll.
        poll(waits, 2, pollMilliseconds);
    }
    close(answer[0]);
    const int status = EndGroup(child);
    if (terminated) {
        return HelperResult::Terminated;
    }
    const std::size_t newline = line.find('\n');
    if (newline != std::string::npos && newline < answerLimit) {
        if (!ParseAnswer(line.substr(0, newline + 1), request, chosen)) {
            return HelperResult::Failed;
        }
        return *chosen >= 0 ? HelperResult::Chosen : HelperResult::Closed;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && line.empty()) {
        return HelperResult::NotStarted;
    }
    return HelperResult::Failed;
}

}  // namespace win32
