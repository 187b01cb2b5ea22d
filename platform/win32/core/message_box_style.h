// The buttons of a message box style, shared by the hosts: which buttons MB_OK... give, which one
// Return picks (the default button, MB_DEFBUTTON*) and which one Escape picks (No or Cancel).
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_MESSAGE_BOX_STYLE_H
#define LUMAVETH_PLATFORM_WIN32_CORE_MESSAGE_BOX_STYLE_H

#include <windows.h>

namespace win32 {

struct BoxButton {
    int id;            // IDOK, IDYES...
    const char* text;  // "OK", "Yes"...
};

struct BoxButtons {
    BoxButton buttons[3];
    int count;
    int defaultIndex;  // the button Return picks
    int escapeId;      // the answer Escape gives; 0 when Escape picks nothing
};

BoxButtons ButtonsOf(UINT type);
// The answer of a box nobody can see: its default button.
int DefaultAnswer(UINT type);

enum class BoxIcon { None, Error, Warning, Information };
BoxIcon IconOf(UINT type);

}  // namespace win32

#endif
