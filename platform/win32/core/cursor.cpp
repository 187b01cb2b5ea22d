// ShowCursor and LoadCursorA. The cursor is shown while the display counter is 0 or more; the
// host is told only when that changes. LoadCursorA gives handles of the system's cursors.
#include <windows.h>

#include "platform/win32/core/cursor.h"
#include "platform/win32/core/host.h"
#include "platform/win32/core/process_state.h"
#include "platform/win32/core/stand_in.h"

namespace win32 {

namespace {

struct Cursor {
    int displayCount = 0;
};

int& DisplayCount() { return ProcessPart<Cursor>().displayCount; }

// Handles of the system cursors: stable tokens, never dereferenced.
struct SystemCursor {
    int unused;
};
SystemCursor systemCursors[4];

}  // namespace

int CursorCount() { return DisplayCount(); }

}  // namespace win32

int WINAPI ShowCursor(BOOL show) {
    int& count = win32::DisplayCount();
    bool wasShown = count >= 0;
    count += show ? 1 : -1;
    bool shown = count >= 0;
    if (shown != wasShown) {
        win32::CurrentHost().ShowCursor(shown);
    }
    return count;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
    // The module holds no cursors of its own; only the system's (null instance) are there.
    if (instance != nullptr || !IS_INTRESOURCE(cursorName)) {
        win32::SetLastError(win32::errorResourceNameNotFound);
        return nullptr;
    }
    auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(cursorName));
    int index = id - static_cast<WORD>(reinterpret_cast<std::uintptr_t>(IDC_ARROW));
    if (index < 0 || index >= 4) {
        win32::SetLastError(win32::errorResourceNameNotFound);
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(&win32::systemCursors[index]);
}
