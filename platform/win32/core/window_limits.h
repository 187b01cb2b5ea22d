// Win32's largest window, which the settings' sizes (up to the 32-bit limits) are kept within.
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_WINDOW_LIMITS_H
#define LUMAVETH_PLATFORM_WIN32_CORE_WINDOW_LIMITS_H

#include <windows.h>

#include <cstdint>

#include "platform/win32/core/stand_in.h"

namespace win32 {

struct WindowSize {
    int width;
    int height;
};

// SM_CXMAXTRACK / SM_CYMAXTRACK: the screen plus a sizing border on each side. Win32 keeps a
// window that has a frame at most this large however large the program asks for it.
WindowSize LargestTrackingSize(int screenWidth, int screenHeight);

// Keeps *width and *height of a window of this style within the largest tracking size of the
// host's screen, as Win32 does when it creates, moves or sizes a window with a sizing frame or an
// overlapped one; nothing changes when the host has no screen to go by.
void LimitToTrackingSize(DWORD style, int* width, int* height);

// The client size a host shows for the window: its own, limited to the largest tracking size less
// the window's frame, and at least 1 x 1 (no host makes an empty window).
WindowSize HostClientSize(const Window& window, int screenWidth, int screenHeight);

}  // namespace win32

#endif
