// A message box shown by the program's own process, when its helper cannot be started.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_SDL_MESSAGE_BOX_IN_PROCESS_H
#define LUMAVETH_PLATFORM_WIN32_SDL_SDL_MESSAGE_BOX_IN_PROCESS_H

#include "platform/win32/sdl/sdl_message_box_request.h"

namespace win32 {

// As ShowSdlBoxHere, but SDL's dialog process dies with the program, and a termination signal
// (SIGTERM, SIGINT, SIGHUP, while termination::Watch handles them) closes it: the box then counts
// as not shown and the signal stays pending for the caller.
bool ShowSdlBoxInProcess(const SdlBoxRequest& request, int* chosen);

}  // namespace win32

#endif
