// A window class whose procedure records every message it receives and passes it on to
// DefWindowProcA, for the tests of the stand-in.
#ifndef LUMAVETH_TESTS_WIN32_RECORDING_WINDOW_H
#define LUMAVETH_TESTS_WIN32_RECORDING_WINDOW_H

#include <windows.h>

#include <vector>

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Everything the recording procedure received since the last ClearReceived.
std::vector<Received>& ReceivedMessages();
void ClearReceived();
// The message numbers only, in order.
std::vector<UINT> ReceivedOrder();
// The messages of one kind, in order.
std::vector<Received> ReceivedOf(UINT message);

LRESULT CALLBACK RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the class "Recorder" for the module with RecordingProcedure.
ATOM RegisterRecorder();
// A WS_OVERLAPPEDWINDOW window of class "Recorder" with the given outer size, hidden.
HWND CreateRecorderWindow(int width = 816, int height = 639, DWORD style = WS_OVERLAPPEDWINDOW);

// Polls PeekMessageA with PM_REMOVE, dispatching, until nothing is left; returns what it removed.
std::vector<MSG> Drain();

#endif
