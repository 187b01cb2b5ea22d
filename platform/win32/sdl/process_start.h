// What the program's process needs before any library opens a file or writes one: the three
// standard descriptors open, and a file-size limit that fails a write instead of killing the
// process.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_PROCESS_START_H
#define LUMAVETH_PLATFORM_WIN32_SDL_PROCESS_START_H

namespace win32 {

// Runs once, when the program is loaded (before main and before any library's own start-up
// opens a file); later calls do nothing.
// - Descriptors 0, 1 and 2 that the parent left closed are opened on /dev/null. Otherwise the
//   next files opened take their numbers: the termination self-pipe or the X connection would
//   become "standard error", and the diagnostics libraries write there would go into them (into
//   the X stream, which then hangs the program in its next XSync).
// - SIGXFSZ is ignored: a write beyond the file-size limit (ulimit -f) then fails with EFBIG and
//   is handled as a full disk (a screenshot is not written, the frames go on) instead of ending
//   the process and leaving its temporary file.
void PrepareProcess();

}  // namespace win32

#endif
