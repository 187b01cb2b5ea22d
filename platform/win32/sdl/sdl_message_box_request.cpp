// SDL_ShowMessageBox of one request, in whichever process shows it.
#include "platform/win32/sdl/sdl_message_box_request.h"

#include <SDL.h>

namespace win32 {

// Translates the request into SDL's own structures and blocks until SDL is done with the box. The
// titles and labels are borrowed pointers, so the request must stay unchanged until then.
bool ShowSdlBoxHere(const SdlBoxRequest& request, int* chosen) {
    SDL_MessageBoxButtonData data[3] = {};
    for (int i = 0; i < request.count && i < 3; ++i) {
        data[i].buttonid = request.buttons[i].id;
        data[i].flags = request.buttons[i].flags;
        data[i].text = request.buttons[i].text.c_str();
    }
    SDL_MessageBoxData box = {};
    box.flags = request.flags;
    box.window = nullptr;
    box.title = request.caption.c_str();
    box.message = request.text.c_str();
    box.numbuttons = request.count;
    box.buttons = data;
    *chosen = -1;
    // SDL returns 0 on success and a negative value on error.
    return SDL_ShowMessageBox(&box, chosen) == 0;
}

}  // namespace win32
