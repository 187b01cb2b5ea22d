// Message boxes of the web host: modal dialogs of the page.
#ifndef LUMAVETH_PLATFORM_WIN32_WEB_WEB_MESSAGE_BOX_H
#define LUMAVETH_PLATFORM_WIN32_WEB_WEB_MESSAGE_BOX_H

#include <windows.h>

namespace win32 {

// Shows caption, text and the buttons of type in a modal dialog of the page and waits (the
// browser runs meanwhile) for the person's answer: a click, Return or Space on the focused button
// (the default one at first), Tab between them, Escape for No or Cancel where the box has one.
// Without a page to show it in, the default answer.
int ShowPageMessageBox(HWND owner, const char* text, const char* caption, UINT type);

}  // namespace win32

#endif
