// The frame timer reads the high-resolution performance counter where the machine has one and the
// millisecond clock (timeGetTime) otherwise; the meter turns its readings into the shown frame rate.
#include "display/frame_timer.h"

#include <windows.h>
#include <mmsystem.h>

FrameTimer::FrameTimer() {
    startMilliseconds = 0;
    startCount = 0;
    LARGE_INTEGER value;
    if (QueryPerformanceFrequency(&value)) {
        frequency = value.QuadPart;
        QueryPerformanceCounter(&value);
        startCount = value.QuadPart;
        usesPerformanceCounter = 1;
        secondsPerTick = static_cast<float>(1.0 / static_cast<double>(frequency));
    } else {
        usesPerformanceCounter = 0;
        startMilliseconds = timeGetTime();
        frequency = 1000;
        secondsPerTick = 0.001f;
    }
}

double FrameTimer::Elapsed() const {
    if (usesPerformanceCounter) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        const std::int64_t ticks = now.QuadPart - startCount;
        return static_cast<double>(ticks) * secondsPerTick;
    }
    // Unsigned 32-bit difference: still the small positive count when the millisecond clock wrapped
    // around (every 49.7 days) between the mark and this reading.
    const std::uint32_t milliseconds = static_cast<std::uint32_t>(timeGetTime()) - startMilliseconds;
    return static_cast<double>(milliseconds) * secondsPerTick;
}

void FrameTimer::Mark() {
    if (usesPerformanceCounter) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        startCount = now.QuadPart;
    } else {
        startMilliseconds = timeGetTime();
    }
}

void UpdateFrameMeter(FrameTimer& timer, float& frameSeconds, float& windowSeconds, float& windowFrames,
                      float& displayedFps) {
    // The reading and the new mark are two clock reads: the moment between them belongs to no frame.
    frameSeconds = static_cast<float>(timer.Elapsed());
    timer.Mark();
    if (frameSeconds > 0.04f) {
        // Slower than 25 frames per second: show this frame's own rate and drop the running window.
        displayedFps = 1.0f / frameSeconds;
        windowSeconds = 0.0f;
        windowFrames = 0.0f;
        return;
    }
    windowSeconds += frameSeconds;
    windowFrames += 1.0f;
    if (windowSeconds > 0.2f) {
        displayedFps = windowFrames / windowSeconds;
        windowSeconds = 0.0f;
        windowFrames = 0.0f;
    }
}
