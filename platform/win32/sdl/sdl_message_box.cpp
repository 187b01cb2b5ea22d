// The SDL host's message boxes, each in a child process:
//
// [X] the child gets a process group of its own and SIGTERM when the program dies
//     (PR_SET_PDEATHSIG); the helper then kills its whole group, and SDL's forked dialog dies
//     with the helper even when the helper is killed outright
// [X] a termination signal of the program closes the box (SIGKILL to the group) with the default
// [X] a helper that dies, hangs after closing its output, floods it or answers nonsense gives the
//     default answer, with the box's text on standard error; its group is killed in every case
// [X] the box of the helper is SDL's X11 dialog: Return picks the default, Escape No / Cancel
// [X] the helper is found only beside the program's binary; without it the box is shown in the
//     program's own process, where SDL's dialog process dies with the program and a termination
//     signal closes it too
// [ ] the owner window is not passed on: the box is not transient for it
#include "platform/win32/sdl/sdl_message_box.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/win32/core/message_box_style.h"
#include "platform/win32/sdl/sdl_message_box_child.h"
#include "platform/win32/sdl/sdl_message_box_helper_path.h"
#include "platform/win32/sdl/sdl_message_box_in_process.h"
#include "platform/win32/sdl/sdl_message_box_request.h"
#include "platform/win32/sdl/sdl_video.h"
#include "platform/win32/sdl/termination_signals.h"

namespace win32 {

namespace {

SdlBoxRequest RequestOf(const char* text, const char* caption, UINT type, const BoxButtons& buttons) {
    SdlBoxRequest request;
    switch (IconOf(type)) {
        case BoxIcon::Error:
            request.flags = SDL_MESSAGEBOX_ERROR;
            break;
        case BoxIcon::Warning:
            request.flags = SDL_MESSAGEBOX_WARNING;
            break;
        default:
            request.flags = SDL_MESSAGEBOX_INFORMATION;
            break;
    }
    request.flags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    request.caption = caption;
    request.text = text;
    request.count = buttons.count;
    for (int i = 0; i < buttons.count; ++i) {
        request.buttons[i].id = buttons.buttons[i].id;
        request.buttons[i].text = buttons.buttons[i].text;
        if (i == buttons.defaultIndex) {
            request.buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        if (buttons.buttons[i].id == buttons.escapeId) {
            request.buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
    }
    return request;
}

}  // namespace

int ShowSdlMessageBox(HWND /*owner*/, const char* text, const char* caption, UINT type) {
    BoxButtons buttons = ButtonsOf(type);
    const int defaultId = buttons.buttons[buttons.defaultIndex].id;
    // Closed by the window manager: the escape answer, as Win32's close button gives.
    const int closedId = buttons.escapeId != 0 ? buttons.escapeId : defaultId;
    if (termination::Pending()) {
        return defaultId;
    }
    if (StartHostVideo()) {
        SdlBoxRequest request = RequestOf(text, caption, type, buttons);
        int chosen = -1;
        const std::string helper = MessageBoxHelperPath();
        HelperResult result =
            helper.empty() ? HelperResult::NotStarted : RunMessageBoxHelper(helper, request, &chosen);
        if (result == HelperResult::NotStarted) {
            result = ShowSdlBoxInProcess(request, &chosen)
                         ? (chosen >= 0 ? HelperResult::Chosen : HelperResult::Closed)
                         : HelperResult::Failed;
        }
        if (termination::Pending()) {
            return defaultId;
        }
        if (result == HelperResult::Chosen) {
            return chosen;
        }
        if (result == HelperResult::Closed) {
            return closedId;
        }
    }
    // No display to show it on, or no answer from the box: the text goes to standard error and the
    // default button answers.
    std::fprintf(stderr, "%s\n%s\n", caption, text);
    return defaultId;
}

}  // namespace win32
