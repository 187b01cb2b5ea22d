// The process entry (WinMain, declared in windows.h) and the main loop.
#ifndef LUMAVETH_APP_WIN_MAIN_H
#define LUMAVETH_APP_WIN_MAIN_H

#include <windows.h>

// The module instance handle given to WinMain.
extern HINSTANCE appInstance;

// The window title handed to CreateDisplay.
inline constexpr const char windowTitle[] = "Lumaveth";

#endif
