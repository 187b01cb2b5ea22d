// Termination signals (SIGTERM, SIGINT, SIGHUP) seen by the JPEG decoder while it works, so that a
// long decoding stops at once and the program can end as the signal asks. While a watch lives, the
// process's handlers of those signals are wrapped by one that records the signal and then calls
// the handler it wraps, so whoever installed it still hears of the signal as before. A signal whose
// action is the default (the process ends with it) or to be ignored is left alone. Only the
// decoder's thread makes watches, one at a time.
#ifndef LUMAVETH_PLATFORM_D3DX_LINUX_TERMINATION_WATCH_H
#define LUMAVETH_PLATFORM_D3DX_LINUX_TERMINATION_WATCH_H

namespace d3dx {

class TerminationWatch {
public:
    TerminationWatch();
    ~TerminationWatch();
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

    // True once a watched signal has arrived since this watch began. Async-signal-safe to read.
    bool Arrived() const;
};

}  // namespace d3dx

#endif
