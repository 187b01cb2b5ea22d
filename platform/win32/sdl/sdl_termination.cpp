// Termination requests delivered as WM_CLOSE, and the idle wait of a program with nothing shown.
#include "platform/win32/sdl/sdl_termination.h"

#include <SDL.h>

#include <vector>

#include "platform/win32/core/input.h"
#include "platform/win32/sdl/sdl_video.h"
#include "platform/win32/core/stand_in.h"
#include "platform/win32/sdl/termination_signals.h"

namespace win32 {

namespace {

// Long enough to give the processor back, short enough that Esc, F4 or a signal are seen at once.
constexpr int idleWaitMilliseconds = 5;

}  // namespace

void DeliverTermination() {
    if (!termination::Pending() || State().windows.empty()) {
        return;
    }
    termination::Take();
    std::vector<HWND> handles;
    for (const auto& window : State().windows) {
        handles.push_back(window->handle);
    }
    for (HWND handle : handles) {
        input::CloseRequested(handle);
    }
}

void WaitWhileNothingShows() {
    if (!SdlVideoStarted() || termination::Pending()) {
        return;
    }
    for (const auto& window : State().windows) {
        if (IsVisible(*window) && !IsMinimized(*window)) {
            return;
        }
    }
    SDL_WaitEventTimeout(nullptr, idleWaitMilliseconds);
}

}  // namespace win32
