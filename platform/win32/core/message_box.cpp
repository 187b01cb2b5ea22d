// MessageBoxA: a modal box of the current host. A null caption is "Error", as in Win32.
#include <windows.h>

#include "platform/win32/core/host.h"

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return win32::CurrentHost().MessageBox(owner, text != nullptr ? text : "",
                                           caption != nullptr ? caption : "Error", type);
}
