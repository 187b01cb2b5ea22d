// GetModuleHandleA and GetLastError.
#include <windows.h>

#include "platform/win32/core/stand_in.h"

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
    if (moduleName == nullptr) {
        return win32::ModuleInstance();
    }
    // No other module is loaded under a name of its own.
    win32::SetLastError(win32::errorModuleNotFound);
    return nullptr;
}

DWORD WINAPI GetLastError(void) { return win32::State().lastError; }
