// The largest window Win32 shows.
#include "platform/win32/core/window_limits.h"

#include <algorithm>

#include "platform/win32/core/host.h"
#include "platform/win32/core/saturating.h"

namespace win32 {

// Caps window sizes at the screen plus a sizing border on each side: 1920 x 1080 gives 1936 x
// 1096, and a negative screen size counts as 0. The cap applies to the outer size a program asks
// for and, less the window's own frame, to the client size a host shows.
WindowSize LargestTrackingSize(int screenWidth, int screenHeight) {
    RECT sizing = FrameOf(WS_THICKFRAME, false);
    return WindowSize{SaturatedAdd(std::max(screenWidth, 0), sizing.right - sizing.left),
                      SaturatedAdd(std::max(screenHeight, 0), sizing.bottom - sizing.top)};
}

void LimitToTrackingSize(DWORD style, int* width, int* height) {
    // A popup or child without a sizing border is exempt and may exceed the screen.
    const bool tracked = (style & WS_THICKFRAME) != 0 || (style & (WS_POPUP | WS_CHILD)) == 0;
    int screenWidth = 0;
    int screenHeight = 0;
    if (!tracked || !CurrentHost().ScreenSize(&screenWidth, &screenHeight)) return;
    const WindowSize largest = LargestTrackingSize(screenWidth, screenHeight);
    *width = std::min(*width, largest.width);
    *height = std::min(*height, largest.height);
}

WindowSize HostClientSize(const Window& window, int screenWidth, int screenHeight) {
    const WindowSize largest = LargestTrackingSize(screenWidth, screenHeight);
    const RECT frame = FrameOf(window.style, false);
    // A small screen can bring this below 1; the final max restores 1.
    const std::int64_t widest = std::int64_t{largest.width} - (frame.right - frame.left);
    const std::int64_t tallest = std::int64_t{largest.height} - (frame.bottom - frame.top);
    const std::int64_t width = std::min<std::int64_t>(ClientWidth(window), widest);
    const std::int64_t height = std::min<std::int64_t>(ClientHeight(window), tallest);
    return WindowSize{static_cast<int>(std::max<std::int64_t>(width, 1)),
                      static_cast<int>(std::max<std::int64_t>(height, 1))};
}

}  // namespace win32
