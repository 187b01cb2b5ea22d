// Icons loaded by LoadIconA: the module's icon resources, decoded once, and the system's icons.
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_ICONS_H
#define LUMAVETH_PLATFORM_WIN32_CORE_ICONS_H

#include <windows.h>

#include "platform/win32/core/icon_image.h"

namespace win32 {

// The image of a loaded icon nearest to width x height, or null (no such icon, a system icon).
const IconImage* IconImageOf(HICON icon, int width, int height);

}  // namespace win32

#endif
