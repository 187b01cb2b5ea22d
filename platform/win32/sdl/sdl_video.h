// SDL2's video and event subsystems, started once, on the first call that needs them.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_SDL_VIDEO_H
#define LUMAVETH_PLATFORM_WIN32_SDL_SDL_VIDEO_H

#include "platform/win32/bridge/host_bridge.h"

namespace win32 {

// True when SDL video runs (started by StartHostVideo of the bridge).
bool SdlVideoStarted();

}  // namespace win32

#endif
