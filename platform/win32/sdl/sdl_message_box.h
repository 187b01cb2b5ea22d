// The SDL host's MessageBoxA: the box is shown by the helper lumaveth-message-box in a child
// process of the program's own, which the program can close at once when it is asked to end.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_SDL_MESSAGE_BOX_H
#define LUMAVETH_PLATFORM_WIN32_SDL_SDL_MESSAGE_BOX_H

#include <windows.h>

namespace win32 {

// Returns the button chosen. A termination signal while the box is up closes it with its default
// answer, and so does one that came before the box (nobody is left to answer it). Without a
// display the caption and text go to standard error and the default button answers.
int ShowSdlMessageBox(HWND owner, const char* text, const char* caption, UINT type);

}  // namespace win32

#endif
