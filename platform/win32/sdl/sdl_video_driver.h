// Which SDL video driver the stand-in starts, and what it says when there is no display to open.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_SDL_VIDEO_DRIVER_H
#define LUMAVETH_PLATFORM_WIN32_SDL_SDL_VIDEO_DRIVER_H

namespace win32 {

// Unless SDL_VIDEODRIVER names a driver, only the drivers of a real display are tried: SDL would
// otherwise fall back to its offscreen driver, and the program would run, invisible and deaf to
// its keys, at full speed on no screen at all.
void ChooseSdlVideoDriver();
// One line on standard error naming the display that could not be opened, and why where the
// reason is the process's own (too many open files).
void ReportNoDisplay();

}  // namespace win32

#endif
