// Lazy start of SDL2 video and events.
#include "platform/win32/sdl/sdl_video.h"

#include <SDL.h>

#include <cstdio>

#include "platform/win32/core/cursor.h"
#include "platform/win32/sdl/process_start.h"
#include "platform/win32/sdl/sdl_video_driver.h"
#include "platform/win32/sdl/termination_signals.h"

namespace win32 {

namespace {

enum class VideoState { NotTried, Running, Unavailable };
VideoState videoState = VideoState::NotTried;

}  // namespace

bool StartHostVideo() {
    if (videoState == VideoState::NotTried) {
        // SDL would turn SIGTERM and Ctrl+C into SDL_QUIT, which no Win32 program hears of; the
        // stand-in's own handlers make them a close request instead.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        PrepareProcess();  // done at load already; the call also keeps it in the program
        termination::Watch();
        ChooseSdlVideoDriver();
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
            videoState = VideoState::Running;
            SDL_ShowCursor(CursorCount() >= 0 ? SDL_ENABLE : SDL_DISABLE);
        } else {
            videoState = VideoState::Unavailable;
            ReportNoDisplay();
        }
    }
    return videoState == VideoState::Running;
}

bool SdlVideoStarted() { return videoState == VideoState::Running; }

}  // namespace win32
