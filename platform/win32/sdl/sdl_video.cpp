// Lazy start of SDL2 video and events.
#include "platform/win32/sdl/sdl_video.h"

#include <SDL.h>

#include <cstdio>

#include "platform/win32/core/cursor.h"

namespace win32 {

namespace {

enum class VideoState { NotTried, Running, Unavailable };
VideoState videoState = VideoState::NotTried;

}  // namespace

bool StartSdlVideo() {
    if (videoState == VideoState::NotTried) {
        // Ctrl+C in the terminal ends the program as it would any other; SDL would turn it into
        // SDL_QUIT, which no Win32 program hears of.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
            videoState = VideoState::Running;
            SDL_ShowCursor(CursorCount() >= 0 ? SDL_ENABLE : SDL_DISABLE);
        } else {
            videoState = VideoState::Unavailable;
        }
    }
    return videoState == VideoState::Running;
}

bool SdlVideoStarted() { return videoState == VideoState::Running; }

}  // namespace win32
