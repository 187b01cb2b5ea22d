// The presenting thread held on one core between looks (Linux); elsewhere nothing is held.
#include "platform/d3d8/gl/draw_thread_core.h"

namespace d3d8gl {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

namespace {

double SecondsBetween(const timespec& from, const timespec& to) {
    return static_cast<double>(to.tv_sec - from.tv_sec) +
           static_cast<double>(to.tv_nsec - from.tv_nsec) * 1e-9;
}

bool HoldOn(int cpu) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
}

}  // namespace

void DrawThreadCore::AfterPresent() {
    if (disabled) return;
    if (letGo) {
        // One frame let go: the thread now runs where the scheduler woke it.
        letGo = false;
        const int cpu = sched_getcpu();
        if (cpu >= 0 && CPU_ISSET(cpu, &allowed) && HoldOn(cpu)) held = true;
        return;
    }
    if (started && --framesToClock > 0) return;
    framesToClock = framesBetweenClocks;
    Look();
}

void DrawThreadCore::Look() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (!started) {
        started = true;
        lastLook = now;
        // The cores allowed now (by the user's taskset, say) are the ones it may be held on.
        const int fewest = minimumCores > 2 ? minimumCores : 2;
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < fewest) {
            disabled = true;
            return;
        }
        letGo = true;
        return;
    }
    if (SecondsBetween(lastLook, now) < lookSeconds) return;
    lastLook = now;
    if (sched_setaffinity(0, sizeof allowed, &allowed) != 0) {
        disabled = true;
        return;
    }
    held = false;
    letGo = true;
}

void DrawThreadCore::Release() {
    if (!started || disabled) return;
    if (held) sched_setaffinity(0, sizeof allowed, &allowed);
    held = false;
    letGo = false;
    started = false;
}

#else

void DrawThreadCore::AfterPresent() {}
void DrawThreadCore::Release() {}

#endif

}  // namespace d3d8gl
