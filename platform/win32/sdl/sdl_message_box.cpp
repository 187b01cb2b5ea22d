// The SDL host's message boxes, each in a child process:
//
// [X] the child gets a process group of its own and SIGTERM when the program dies
//     (PR_SET_PDEATHSIG); the helper then kills its whole group, SDL's forked dialog included
// [X] a termination signal of the program closes the box (SIGKILL to the group) with the default
// [X] the box of the helper is SDL's X11 dialog: Return picks the default, Escape No / Cancel
// [X] without the helper (not beside the program, not where it was built) the box is shown in
//     the program's own process, as before
// [ ] the owner window is not passed on: the box is not transient for it
#include "platform/win32/sdl/sdl_message_box.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/core/message_box_style.h"
#include "platform/win32/sdl/sdl_message_box_request.h"
#include "platform/win32/sdl/sdl_video.h"
#include "platform/win32/sdl/termination_signals.h"

namespace win32 {

namespace {

constexpr const char helperName[] = "lumaveth-message-box";

SdlBoxRequest RequestOf(const char* text, const char* caption, UINT type, const BoxButtons& buttons) {
    SdlBoxRequest request;
    switch (IconOf(type)) {
        case BoxIcon::Error:
            request.flags = SDL_MESSAGEBOX_ERROR;
            break;
        case BoxIcon::Warning:
            request.flags = SDL_MESSAGEBOX_WARNING;
            break;
        default:
            request.flags = SDL_MESSAGEBOX_INFORMATION;
            break;
    }
    request.flags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    request.caption = caption;
    request.text = text;
    request.count = buttons.count;
    for (int i = 0; i < buttons.count; ++i) {
        request.buttons[i].id = buttons.buttons[i].id;
        request.buttons[i].text = buttons.buttons[i].text;
        if (i == buttons.defaultIndex) {
            request.buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        if (buttons.buttons[i].id == buttons.escapeId) {
            request.buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
    }
    return request;
}

bool Executable(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

// Beside the program first (an installed copy), then where the build put it.
std::string HelperPath() {
    char self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string path(self, static_cast<std::size_t>(length));
        std::size_t slash = path.rfind('/');
        if (slash != std::string::npos) {
            path = path.substr(0, slash + 1) + helperName;
            if (Executable(path)) {
                return path;
            }
        }
    }
#ifdef LUMAVETH_MESSAGE_BOX_HELPER
    if (Executable(LUMAVETH_MESSAGE_BOX_HELPER)) {
        return LUMAVETH_MESSAGE_BOX_HELPER;
    }
#endif
    return {};
}

enum class ChildResult { Chosen, Closed, NotShown, NotStarted };

void EndChildGroup(pid_t child) {
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Runs the helper and waits for its answer or for a termination request, whichever comes first.
ChildResult RunHelper(const std::string& helper, const SdlBoxRequest& request, int* chosen) {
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
        return ChildResult::NotStarted;
    }
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(answer[0]);
        close(answer[1]);
        return ChildResult::NotStarted;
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
    std::string output;
    bool open = true;
    while (open) {
        if (termination::Pending()) {
            close(answer[0]);
            EndChildGroup(child);
            return ChildResult::NotShown;
        }
        pollfd waits[2] = {{answer[0], POLLIN, 0}, {termination::WakeDescriptor(), POLLIN, 0}};
        // The timeout covers a signal that came between the look at Pending and the poll.
        int ready = poll(waits, waits[1].fd >= 0 ? 2 : 1, 200);
        if (ready <= 0 || !(waits[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            continue;
        }
        char buffer[64];
        ssize_t got = read(answer[0], buffer, sizeof buffer);
        if (got > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            open = false;
        }
    }
    close(answer[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status)) {
        return ChildResult::NotShown;
    }
    switch (WEXITSTATUS(status)) {
        case 0:
            *chosen = std::atoi(output.c_str());
            return *chosen >= 0 ? ChildResult::Chosen : ChildResult::Closed;
        case 127:
            return ChildResult::NotStarted;
        default:
            return ChildResult::NotShown;
    }
}

}  // namespace

int ShowSdlMessageBox(HWND /*owner*/, const char* text, const char* caption, UINT type) {
    BoxButtons buttons = ButtonsOf(type);
    const int defaultId = buttons.buttons[buttons.defaultIndex].id;
    // Closed by the window manager: the escape answer, as Win32's close button gives.
    const int closedId = buttons.escapeId != 0 ? buttons.escapeId : defaultId;
    if (termination::Pending()) {
        return defaultId;
    }
    if (StartSdlVideo()) {
        SdlBoxRequest request = RequestOf(text, caption, type, buttons);
        int chosen = -1;
        std::string helper = HelperPath();
        ChildResult result = helper.empty() ? ChildResult::NotStarted : RunHelper(helper, request, &chosen);
        if (result == ChildResult::NotStarted) {
            result = ShowSdlBoxHere(request, &chosen)
                         ? (chosen >= 0 ? ChildResult::Chosen : ChildResult::Closed)
                         : ChildResult::NotShown;
        }
        if (termination::Pending()) {
            return defaultId;
        }
        if (result == ChildResult::Chosen) {
            return chosen;
        }
        if (result == ChildResult::Closed) {
            return closedId;
        }
    }
    // No display to show it on: the text goes to standard error and the default button answers.
    std::fprintf(stderr, "%s\n%s\n", caption, text);
    return defaultId;
}

}  // namespace win32
