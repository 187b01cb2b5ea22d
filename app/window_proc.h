// The window procedure of the class "DX" and the input state it records.
#ifndef LUMAVETH_APP_WINDOW_PROC_H
#define LUMAVETH_APP_WINDOW_PROC_H

#include <windows.h>

// 1 while the key (or mouse button) with that virtual-key code is down.
extern BYTE keyDown[256];
// 1 once a key-down message for that key came since the main loop last ended a pass: a tap whose
// key-up came in the same drain of the queue still counts as down for that pass.
extern BYTE keyPressed[256];
// 1 while the window is not minimised.
extern BYTE windowActive;

// Whether the key counts as down in this pass: held now, or pressed since the last pass.
inline bool KeyDownInPass(BYTE virtualKey) { return keyDown[virtualKey] != 0 || keyPressed[virtualKey] != 0; }

// Forgets the presses of the pass just ended; the main loop calls it once at the end of each pass.
void EndKeyPass();

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
