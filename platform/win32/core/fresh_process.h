// The reset of the whole stand-in to a fresh process, for the headless host's tests. It sits at the
// top of the core: it reaches the host and the process state, and nothing in the core reaches it.
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_FRESH_PROCESS_H
#define LUMAVETH_PLATFORM_WIN32_CORE_FRESH_PROCESS_H

namespace win32 {

// Destroys the host's window of every live window, then forgets every part of the process state
// (classes, windows, messages, keys, cursor counter, fonts). Handles and atoms go on from where they
// were (stand_in.h).
void ResetStandIn();

}  // namespace win32

#endif
