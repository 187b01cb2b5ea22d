// One SDL message box as the Win32 stand-in asks for it: caption, text, icon and up to three
// buttons with the ones Return and Escape pick. Shared by the program and the box helper, which
// shows it in a process of its own.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_SDL_MESSAGE_BOX_REQUEST_H
#define LUMAVETH_PLATFORM_WIN32_SDL_SDL_MESSAGE_BOX_REQUEST_H

#include <string>

namespace win32 {

struct SdlBoxButton {
    int id = 0;
    unsigned flags = 0;  // SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT / _ESCAPEKEY_DEFAULT
    std::string text;
};

struct SdlBoxRequest {
    unsigned flags = 0;  // SDL_MESSAGEBOX_ERROR / WARNING / INFORMATION, buttons left to right
    std::string caption;
    std::string text;
    SdlBoxButton buttons[3];
    int count = 0;
};

// SDL_ShowMessageBox with no parent window. True when the box was shown; chosen is then the id of
// the button picked, or -1 when the box was closed without one.
bool ShowSdlBoxHere(const SdlBoxRequest& request, int* chosen);

}  // namespace win32

#endif
