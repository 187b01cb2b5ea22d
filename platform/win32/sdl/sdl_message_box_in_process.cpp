// While the box is up, the termination handlers are wrapped by one that also kills SDL's dialog
// process: SDL waits for that process in a waitpid that a handled signal only restarts.
#include "platform/win32/sdl/sdl_message_box_in_process.h"

#include <signal.h>

#include "platform/win32/sdl/sdl_message_box_forks.h"
#include "platform/win32/sdl/termination_signals.h"

namespace win32 {

namespace {

constexpr int watchedSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int watchedCount = sizeof watchedSignals / sizeof watchedSignals[0];
struct sigaction previous[watchedCount];
bool wrapped[watchedCount];

void OnSignalWhileBoxIsUp(int signalNumber) {
    for (int i = 0; i < watchedCount; ++i) {
        // previous is not written while this handler is installed
        if (watchedSignals[i] == signalNumber && previous[i].sa_handler != SIG_DFL &&
            previous[i].sa_handler != SIG_IGN) {
            previous[i].sa_handler(signalNumber);
        }
    }
    KillDialogFork();
}

// Only handlers of the program's own are wrapped; a signal whose default action ends the
// program takes the dialog with it through its death signal.
void WrapHandlers() {
    for (int i = 0; i < watchedCount; ++i) {
        wrapped[i] = false;
        if (sigaction(watchedSignals[i], nullptr, &previous[i]) != 0 || (previous[i].sa_flags & SA_SIGINFO) ||
            previous[i].sa_handler == SIG_DFL || previous[i].sa_handler == SIG_IGN) {
            continue;
        }
        wrapped[i] = true;
        struct sigaction action = previous[i];
        action.sa_handler = OnSignalWhileBoxIsUp;
        sigaction(watchedSignals[i], &action, nullptr);
    }
}

void RestoreHandlers() {
    for (int i = 0; i < watchedCount; ++i) {
        if (wrapped[i]) {
            sigaction(watchedSignals[i], &previous[i], nullptr);
            wrapped[i] = false;
        }
    }
}

}  // namespace

bool ShowSdlBoxInProcess(const SdlBoxRequest& request, int* chosen) {
    WatchDialogForks();
    WrapHandlers();
    if (termination::Pending()) {
        KillDialogFork();  // a signal came before the wrapping: the dialog goes as soon as it forks
    }
    const bool shown = ShowSdlBoxHere(request, chosen);
    RestoreHandlers();
    StopWatchingDialogForks();
    return shown && !termination::Pending();
}

}  // namespace win32
