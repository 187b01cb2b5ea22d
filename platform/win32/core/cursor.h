// ShowCursor's display counter.
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_CURSOR_H
#define LUMAVETH_PLATFORM_WIN32_CORE_CURSOR_H

namespace win32 {

int CursorCount();

}  // namespace win32

#endif
