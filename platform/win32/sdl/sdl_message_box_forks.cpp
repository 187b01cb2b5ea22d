// Dialog forks watched through pthread_atfork: the child arms its death signal and sends its id
// through a pipe that the parent's handler reads before fork returns, so that the id is known
// from the moment the dialog can exist.
#include "platform/win32/sdl/sdl_message_box_forks.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace win32 {

namespace {

std::atomic<bool> watching{false};
std::atomic<bool> killRequested{false};
std::atomic<pid_t> dialog{0};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "read in a signal handler");
int idPipe[2] = {-1, -1};
pid_t forkingProcess = 0;
bool registered = false;

void ClosePipe() {
    for (int& end : idPipe) {
        if (end >= 0) {
            close(end);
            end = -1;
        }
    }
}

void BeforeFork() {
    if (!watching) {
        return;
    }
    forkingProcess = getpid();
    if (pipe2(idPipe, O_CLOEXEC) != 0) {
        idPipe[0] = idPipe[1] = -1;
    }
}

void InChild() {
    if (!watching) {
        return;
    }
    watching = false;  // the dialog's own forks are not the box's
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != forkingProcess) {
        _exit(1);  // the parent died before the line above
    }
    if (idPipe[1] >= 0) {
        const pid_t self = getpid();
        [[maybe_unused]] ssize_t written = write(idPipe[1], &self, sizeof self);
    }
    ClosePipe();
}

void InParent() {
    if (!watching || idPipe[0] < 0) {
        return;
    }
    close(idPipe[1]);
    idPipe[1] = -1;
    pid_t child = 0;
    ssize_t got;
    while ((got = read(idPipe[0], &child, sizeof child)) < 0 && errno == EINTR) {
    }
    ClosePipe();
    if (got == static_cast<ssize_t>(sizeof child) && child > 0) {
        dialog = child;
        if (killRequested) {
            kill(child, SIGKILL);  // a signal came while the fork was under way
        }
    }
}

}  // namespace

void WatchDialogForks() {
    if (!registered) {
        registered = pthread_atfork(BeforeFork, InParent, InChild) == 0;
    }
    killRequested = false;
    dialog = 0;
    watching = true;
}

void StopWatchingDialogForks() {
    watching = false;
    dialog = 0;
    killRequested = false;
}

void KillDialogFork() {
    killRequested = true;
    const pid_t child = dialog;
    if (child > 0) {
        kill(child, SIGKILL);
    }
}

}  // namespace win32
