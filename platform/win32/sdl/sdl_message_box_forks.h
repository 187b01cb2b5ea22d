// The processes SDL's X11 message box forks to show its dialog. SDL forks a child for every box
// and waits for it without a timeout, so left alone the dialog outlives a process killed outright
// and cannot be closed by a signal. While watched, every child this process forks dies with it
// (PR_SET_PDEATHSIG) and the last one's id is known, so a signal handler can close the dialog.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_SDL_MESSAGE_BOX_FORKS_H
#define LUMAVETH_PLATFORM_WIN32_SDL_SDL_MESSAGE_BOX_FORKS_H

namespace win32 {

// From now on until StopWatchingDialogForks, each fork of this process gets SIGKILL when the
// thread that forked it ends, and its id is recorded before fork returns in the parent.
void WatchDialogForks();
void StopWatchingDialogForks();
// Kills the dialog process forked while watched, and one forked later before the watch ends.
// Async-signal-safe.
void KillDialogFork();

}  // namespace win32

#endif
