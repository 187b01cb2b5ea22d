// Termination signals recorded by a handler that does nothing but set a flag and write one byte to
// a self-pipe, both async-signal-safe; everything else happens on the program's own thread.
#include "platform/win32/sdl/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace win32::termination {

namespace {

volatile sig_atomic_t requested = 0;
int pipeRead = -1;
int pipeWrite = -1;
bool watching = false;

void OnSignal(int) {
    const int savedErrno = errno;
    requested = 1;
    if (pipeWrite >= 0) {
        const char byte = 1;
        // A full pipe already wakes every reader; a failed write changes nothing.
        [[maybe_unused]] ssize_t written = write(pipeWrite, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

void Watch() {
    if (watching) {
        return;
    }
    watching = true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        pipeRead = fds[0];
        pipeWrite = fds[1];
    }
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signalNumber, &action, nullptr);
    }
}

bool Pending() { return requested != 0; }

bool Take() {
    if (!requested) {
        return false;
    }
    requested = 0;
    if (pipeRead >= 0) {
        char drain[64];
        while (read(pipeRead, drain, sizeof drain) > 0) {
        }
    }
    return true;
}

int WakeDescriptor() { return pipeRead; }

}  // namespace win32::termination
