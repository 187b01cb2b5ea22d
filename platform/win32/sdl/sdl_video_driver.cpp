// The SDL video driver choice and the no-display report.
#include "platform/win32/sdl/sdl_video_driver.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace win32 {

void ChooseSdlVideoDriver() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked == nullptr || *asked == '\0') {
        // Wayland only where a compositor says it is there: trying it elsewhere only adds noise.
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland != nullptr && *wayland != '\0' ? "x11,wayland" : "x11");
    }
}

void ReportNoDisplay() {
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* display = std::getenv("DISPLAY");
    if (driver != nullptr && SDL_strncmp(driver, "x11", 3) != 0) {
        std::fprintf(stderr, "lumaveth: cannot start the video driver '%s': %s\n", driver, SDL_GetError());
    } else if (display == nullptr || *display == '\0') {
        std::fprintf(stderr, "lumaveth: no DISPLAY set\n");
    } else {
        std::fprintf(stderr, "lumaveth: cannot open display '%s'\n", display);
    }
}

}  // namespace win32
