// The thread's message queue of the stand-in: posted messages in order, and the quit flag that
// PostQuitMessage raises (WM_QUIT is retrieved once no other posted message is left, as in Win32).
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_MESSAGE_QUEUE_H
#define LUMAVETH_PLATFORM_WIN32_CORE_MESSAGE_QUEUE_H

#include <windows.h>

namespace win32 {

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Puts a message before every other one, as TranslateMessage's WM_CHAR comes next.
void PostNext(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// DestroyWindow drops what is still queued for the window.
void RemoveMessagesOf(HWND window);

}  // namespace win32

#endif
