// The message catalogue: every message box of the program in English and Slovak.
#ifndef LUMAVETH_APP_MESSAGES_H
#define LUMAVETH_APP_MESSAGES_H

#include <windows.h>

// Nonzero selects English, zero Slovak. 1 at start.
extern int useEnglish;

enum class MessageKey {
    FullscreenQuestion,
    Direct3DFailed,
    RegisterClassFailed,
    CreateWindowFailed,
    DisplayModeFailed,
    CreateDeviceFailed,
    SceneFailed,
    TextureMissing,
    DestroyWindowFailed,
    UnregisterClassFailed,
};

struct MessageEntry {
    const char* englishText;
    const char* englishCaption;
    UINT englishStyle;
    const char* slovakText;
    const char* slovakCaption;
    UINT slovakStyle;
};

const MessageEntry& GetMessageEntry(MessageKey key);

// Shows the box in the language useEnglish selects at this moment; returns MessageBoxA's answer.
int ShowMessage(MessageKey key, HWND owner = nullptr);

#endif
