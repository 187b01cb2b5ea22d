// A window made larger from outside (another program, as xdotool windowsize does): Win32 lets no
// program make another's window larger than the largest tracking size, so the host does not let
// it either. Where the X server still carries such a resize out, the host puts the window back.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_OUTSIDE_RESIZE_H
#define LUMAVETH_PLATFORM_WIN32_SDL_OUTSIDE_RESIZE_H

// SDL_SysWMmsg is only declared here: SDL_syswm.h brings in Xlib's macros (Always, None...).
#include <SDL.h>

#include "platform/win32/core/stand_in.h"

namespace win32 {

// On a bare X server: asks it to hand every other client's attempt to resize the window to the
// program instead of carrying it out (ResizeRedirect), and SDL to pass those requests on
// (SDL_SYSWMEVENT). Where a window manager runs, it is given the largest size in the window's
// size hints instead: it carries out (and limits) every resize there.
void RedirectOutsideResizes(const Window& window);
// A request another client made to resize one of the program's windows: carried out limited to
// the largest tracking size less the window's frame; ignored while the device holds the window
// fullscreen. False when the message is not such a request.
bool HandleOutsideResize(const SDL_SysWMmsg& message);

// *width x *height is the client size the host window was just given. Where it is beyond the
// largest tracking size less the window's frame, it is limited to that, and the X window is
// resized back to it at once (the X server has done so when this returns), before the next frame
// is drawn: the driver would otherwise allocate its buffers for the larger size, which at
// 32767 x 32767 it cannot.
void HoldToLargestWindow(const Window& window, int* width, int* height);

}  // namespace win32

#endif
