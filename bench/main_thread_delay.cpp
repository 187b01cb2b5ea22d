// A preloaded library for bench/handicap.sh: the main thread waits busily for a set number of
// microseconds (LUMAVETH_DELAY_US) before each presented frame, touching no memory, so that the
// serial part of a frame (the part the rasterizer threads wait for) grows by that much and by
// nothing else. It changes nothing else.
#include <dlfcn.h>
#include <time.h>

#include <cstdlib>

namespace {

using SwapWindow = void (*)(void*);

long long NowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long long DelayNanoseconds() {
    const char* setting = std::getenv("LUMAVETH_DELAY_US");
    const double microseconds = setting != nullptr ? std::atof(setting) : 0.0;
    return microseconds > 0.0 ? static_cast<long long>(microseconds * 1000.0) : 0;
}

const long long delayNanoseconds = DelayNanoseconds();

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
    static const auto next = reinterpret_cast<SwapWindow>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    const long long end = NowNanoseconds() + delayNanoseconds;
    while (NowNanoseconds() < end) {
    }
    if (next != nullptr) next(window);
}
