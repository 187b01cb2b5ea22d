// Termination signals (SIGTERM, SIGINT, SIGHUP) as a request to close the program's windows: the
// handler only records the request and wakes whoever waits on its file descriptor; the host's
// message pump turns it into WM_CLOSE, the path the window's close button takes, so the program
// tears its display down and ends as it does when the user closes it.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_TERMINATION_SIGNALS_H
#define LUMAVETH_PLATFORM_WIN32_SDL_TERMINATION_SIGNALS_H

namespace win32::termination {

// Installs the handlers once; later calls do nothing. Safe to call from any stand-in entry point.
void Watch();
// True while a signal has arrived that no window has been told of yet.
bool Pending();
// Takes the request: true once per burst of signals, and the descriptor is drained.
bool Take();
// Readable while a request is pending (for poll); -1 before Watch.
int WakeDescriptor();

}  // namespace win32::termination

#endif
