// SDL2's video and event subsystems, started once, on the first call that needs them.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_VIDEO_H
#define LUMAVETH_PLATFORM_WIN32_SDL_VIDEO_H

namespace win32 {

// True when SDL video runs (started now or before); false when it cannot start (no display).
bool StartSdlVideo();
bool SdlVideoStarted();

}  // namespace win32

#endif
