// Lookup of registered window classes.
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_CLASSES_H
#define LUMAVETH_PLATFORM_WIN32_CORE_CLASSES_H

#include <windows.h>

#include "platform/win32/core/stand_in.h"

namespace win32 {

// The class of that name (or atom, as MAKEINTATOM gives it) registered for the instance (null:
// the program's module), or null.
WindowClass* FindClass(LPCSTR name, HINSTANCE instance);

}  // namespace win32

#endif
