// One message box shown by the helper program in a child process.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_SDL_MESSAGE_BOX_CHILD_H
#define LUMAVETH_PLATFORM_WIN32_SDL_SDL_MESSAGE_BOX_CHILD_H

#include <string>

#include "platform/win32/sdl/sdl_message_box_request.h"

namespace win32 {

enum class HelperResult {
    Chosen,      // *chosen is the id of one of the request's buttons
    Closed,      // the box was closed without a button
    Failed,      // no answer: the helper could not show the box, died, or answered nonsense
    NotStarted,  // the helper could not be run at all
    Terminated,  // a termination signal came (termination::Pending), the box was closed
};

// Runs helper with the request as its arguments (FLAGS CAPTION TEXT, then ID FLAGS LABEL for each
// button) in a process group of its own that gets SIGTERM when the program dies, and waits for
// its answer, one line with a button's id (or -1), or for a termination request. Whichever ends
// the wait, the whole group is killed and reaped before this returns: nothing the helper started
// outlives the box.
HelperResult RunMessageBoxHelper(const std::string& helper, const SdlBoxRequest& request, int* chosen);

}  // namespace win32

#endif
