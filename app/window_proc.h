// The window procedure of the class "DX" and the input state it records.
#ifndef LUMAVETH_APP_WINDOW_PROC_H
#define LUMAVETH_APP_WINDOW_PROC_H

#include <windows.h>

// 1 while the key (or mouse button) with that virtual-key code is down.
extern BYTE keyDown[256];
// 1 while the window is not minimised.
extern BYTE windowActive;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
