// Termination signals (SIGTERM, SIGINT, SIGHUP) seen by the texture loader and the JPEG decoder
// while they work, so that a long load stops at once and the program can end as the signal asks.
// While a watch lives, the process's handlers of those signals are wrapped by one that records the
// signal and then calls the handler it wraps, so whoever installed it still hears of the signal as
// before. A signal whose action is the default (the process ends with it) or to be ignored is left
// alone. Watches are made on the loader's thread; one made while another lives shares it.
// linux/termination_watch.cpp; on Windows and in the page, which have no such signals, no signal
// ever arrives (windows/, web/).
#ifndef LUMAVETH_PLATFORM_D3DX_TERMINATION_WATCH_H
#define LUMAVETH_PLATFORM_D3DX_TERMINATION_WATCH_H

namespace d3dx {

class TerminationWatch {
public:
    TerminationWatch();
    ~TerminationWatch();
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

    // True once a watched signal has arrived since the outermost watch began.
    bool Arrived() const;
};

}  // namespace d3dx

#endif
