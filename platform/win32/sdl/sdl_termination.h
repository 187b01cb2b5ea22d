// The SDL host's side of ending and idling: a termination request becomes the close button of
// every window, and a loop with nothing on the screen sleeps until the next event.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_SDL_TERMINATION_H
#define LUMAVETH_PLATFORM_WIN32_SDL_SDL_TERMINATION_H

namespace win32 {

// A pending SIGTERM / SIGINT / SIGHUP is given to every window as WM_CLOSE, exactly as its close
// button would give it. While no window exists yet (a box before the first window) it waits for
// the first one.
void DeliverTermination();

// Called when PeekMessageA found nothing: while no window of the program is shown (every one
// hidden or minimised) it waits for the next event, a few milliseconds at most, instead of letting
// the program poll an empty queue at full speed. A shown window keeps the loop at full speed.
void WaitWhileNothingShows();

}  // namespace win32

#endif
