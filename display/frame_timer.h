// The frame timer (performance counter, or timeGetTime without one) and the frame-rate meter.
#ifndef LUMAVETH_DISPLAY_FRAME_TIMER_H
#define LUMAVETH_DISPLAY_FRAME_TIMER_H

#include <windows.h>

#include <cstdint>

class FrameTimer {
public:
    // Chooses the clock and marks the start.
    FrameTimer();
    // Seconds since the last mark; does not change the timer.
    double Elapsed() const;
    // The current time becomes the new start.
    void Mark();

    std::int64_t frequency = 0;
    float secondsPerTick = 0.0f;
    std::uint32_t startMilliseconds = 0;
    BYTE usesPerformanceCounter = 0;
    std::int64_t startCount = 0;
};

// One frame's meter update: measures frameSeconds, marks the timer and updates displayedFps from
// the averaging window (windowSeconds, windowFrames).
void UpdateFrameMeter(FrameTimer& timer, float& frameSeconds, float& windowSeconds, float& windowFrames,
                      float& displayedFps);

#endif
