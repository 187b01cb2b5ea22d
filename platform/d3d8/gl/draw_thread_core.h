// Keeps the thread that presents the device's frames on one core between looks.
//
// With llvmpipe the presenting thread sleeps in every swap until the rasterizer threads are done,
// and the scheduler wakes it on whichever core is free: it moves about once a frame, and each move
// finds the frame's code and state in another core's cache. Held on the core it runs on, its
// frames take a tenth less of its time. Once a second (`lookSeconds`) it is let go for one frame,
// so that the scheduler can still move it off a core that has become busy, and then held where it
// wakes. Threads it starts while held would inherit the one core: the device holds it only between
// its first Present and its release, after OpenGL has started its own threads. With fewer than
// `minimumCores` allowed it is never held: on two cores the rasterizer threads need the thread's
// core as much as it does, and held there it drew more frames but at more CPU time a frame.
#ifndef LUMAVETH_PLATFORM_D3D8_GL_DRAW_THREAD_CORE_H
#define LUMAVETH_PLATFORM_D3D8_GL_DRAW_THREAD_CORE_H

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#include <time.h>
#endif

namespace d3d8gl {

class DrawThreadCore {
public:
    explicit DrawThreadCore(double lookSeconds = 1.0, int minimumCores = 4)
        : lookSeconds(lookSeconds), minimumCores(minimumCores) {}
    DrawThreadCore(const DrawThreadCore&) = delete;
    DrawThreadCore& operator=(const DrawThreadCore&) = delete;
    ~DrawThreadCore() { Release(); }

    // After each presented frame, on the presenting thread.
    void AfterPresent();
    // Gives the thread back the cores it was allowed before the first hold.
    void Release();

private:
    [[maybe_unused]] double lookSeconds;  // unused where nothing is held
    [[maybe_unused]] int minimumCores;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    void Look();

    static constexpr int framesBetweenClocks = 16;
    int framesToClock = 0;
    bool started = false;
    bool disabled = false;  // too few cores allowed, or affinity refused
    bool held = false;
    bool letGo = false;  // let go at the last look: held again at the next frame
    timespec lastLook = {};
    cpu_set_t allowed = {};
#endif
};

}  // namespace d3d8gl

#endif
