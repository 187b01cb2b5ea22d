// The SDL video driver choice and the no-display report.
#include "platform/win32/sdl/sdl_video_driver.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace win32 {

namespace {

// About as many descriptors as the program holds once it draws (the X connections, the
// termination pipe, the driver's files).
constexpr int descriptorsNeeded = 8;

// Whether the process can open fewer than descriptorsNeeded more files: SDL then fails to connect
// to a display that is there. Asked after SDL gave back what it had opened.
bool DescriptorsShort() {
    int opened[descriptorsNeeded];
    int count = 0;
    bool shortOfThem = false;
    for (; count < descriptorsNeeded; ++count) {
        opened[count] = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (opened[count] < 0) {
            shortOfThem = errno == EMFILE || errno == ENFILE;
            break;
        }
    }
    while (count > 0) close(opened[--count]);
    return shortOfThem;
}

}  // namespace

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
    } else if (DescriptorsShort()) {
        rlimit limit = {};
        getrlimit(RLIMIT_NOFILE, &limit);
        std::fprintf(stderr,
                     "lumaveth: cannot connect to display '%s': too many open files (the process may "
                     "have %llu open at once)\n",
                     display, static_cast<unsigned long long>(limit.rlim_cur));
    } else {
        std::fprintf(stderr, "lumaveth: cannot open display '%s'\n", display);
    }
}

}  // namespace win32
