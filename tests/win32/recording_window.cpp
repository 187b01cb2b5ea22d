// The window class "Recorder" and its procedure, which keeps every message it receives, in order,
// before DefWindowProcA handles it.
#include "recording_window.h"

// RecordingProcedure appends to this one list, ReceivedOrder and ReceivedOf copy out of it, and
// ClearReceived empties it. The list is shared by all windows of the class and lives until the
// program ends, so a test clears it before the part it wants to look at. RegisterRecorder must
// succeed before CreateRecorderWindow can find the class.
std::vector<Received>& ReceivedMessages() {
    static std::vector<Received> received;
    return received;
}

void ClearReceived() { ReceivedMessages().clear(); }

std::vector<UINT> ReceivedOrder() {
    std::vector<UINT> order;
    for (const Received& r : ReceivedMessages()) {
        order.push_back(r.message);
    }
    return order;
}

std::vector<Received> ReceivedOf(UINT message) {
    std::vector<Received> of;
    for (const Received& r : ReceivedMessages()) {
        if (r.message == message) {
            of.push_back(r);
        }
    }
    return of;
}

LRESULT CALLBACK RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recording comes first, so messages that DefWindowProcA sends in turn are listed after the
    // one that caused them.
    ReceivedMessages().push_back(Received{window, message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

ATOM RegisterRecorder() {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.lpfnWndProc = RecordingProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "Recorder";
    return RegisterClassExA(&windowClass);
}

HWND CreateRecorderWindow(int width, int height, DWORD style) {
    return CreateWindowExA(0, "Recorder", "Recorder", style, CW_USEDEFAULT, CW_USEDEFAULT, width, height,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

std::vector<MSG> Drain() {
    std::vector<MSG> removed;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        removed.push_back(msg);
        // The quit is part of the result but is not dispatched, and polling stops there as a
        // program's message loop would.
        if (msg.message == WM_QUIT) {
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return removed;
}
