/*
 * The outermost watch saves each signal's current action in previous and installs
 * OnSignalWhileDecoding in its place. That handler sets arrived, which Arrived reads, and then
 * passes the signal on to the saved action. Nested watches only raise depth, so they see the same
 * flag, and the last destructor puts the saved actions back.
 */
#include "platform/d3dx/termination_watch.h"

#include <signal.h>

namespace d3dx {

namespace {

constexpr int watchedSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int watchedCount = sizeof watchedSignals / sizeof watchedSignals[0];
struct sigaction previous[watchedCount];
bool wrapped[watchedCount];
volatile sig_atomic_t arrived = 0;
int depth = 0;  // watches alive; the outermost one wraps the handlers

// previous is not written while this handler is installed.
void OnSignalWhileDecoding(int signalNumber, siginfo_t* info, void* context) {
    arrived = 1;
    for (int i = 0; i < watchedCount; ++i) {
        if (watchedSignals[i] != signalNumber) continue;
        if (previous[i].sa_flags & SA_SIGINFO) {
            previous[i].sa_sigaction(signalNumber, info, context);
        } else {
            previous[i].sa_handler(signalNumber);
        }
    }
}

}  // namespace

TerminationWatch::TerminationWatch() {
    if (depth++ > 0) return;
    arrived = 0;
    for (int i = 0; i < watchedCount; ++i) {
        wrapped[i] = false;
        if (sigaction(watchedSignals[i], nullptr, &previous[i]) != 0) continue;
        // SIG_DFL and SIG_IGN are markers rather than functions, so OnSignalWhileDecoding could
        // not call them.
        if (!(previous[i].sa_flags & SA_SIGINFO) &&
            (previous[i].sa_handler == SIG_DFL || previous[i].sa_handler == SIG_IGN)) {
            continue;
        }
        // Starting from a copy keeps the saved sa_mask and the other flags, such as SA_RESTART, in
        // force while wrapped.
        struct sigaction action = previous[i];
        action.sa_flags |= SA_SIGINFO;
        action.sa_sigaction = OnSignalWhileDecoding;
        wrapped[i] = sigaction(watchedSignals[i], &action, nullptr) == 0;
    }
}

TerminationWatch::~TerminationWatch() {
    if (--depth > 0) return;
    for (int i = 0; i < watchedCount; ++i) {
        if (wrapped[i]) {
            sigaction(watchedSignals[i], &previous[i], nullptr);
            wrapped[i] = false;
        }
    }
}

bool TerminationWatch::Arrived() const { return arrived != 0; }

}  // namespace d3dx
