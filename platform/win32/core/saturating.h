// Rectangle arithmetic that holds at the limits of LONG instead of overflowing: the settings' sizes
// reach the window calls unchecked, up to the 32-bit limits.
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_SATURATING_H
#define LUMAVETH_PLATFORM_WIN32_CORE_SATURATING_H

#include <windows.h>

namespace win32 {

// a + b, held at the limits of LONG instead of overflowing.
LONG SaturatedAdd(LONG a, LONG b);
// The outer size of a rectangle, held at the limits of LONG.
LONG SaturatedSpan(LONG from, LONG to);

}  // namespace win32

#endif
