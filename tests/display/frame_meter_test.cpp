// The frame timer on both clocks and the frame-rate meter's averaging windows, driven by the
// headless host's scripted clock.
#include <gtest/gtest.h>

#include <cstdint>

#include "display/frame_timer.h"
#include "platform/win32/headless/headless_host.h"

namespace {

// The meter's state as the scene holds it, with its initial values.
struct Meter {
    // Starting values matter to the tests that read a field before a rate has been shown:
    // displayedFps stays 0 until a window closes or a slow frame arrives.
    float frameSeconds = 0.005f;
    float windowSeconds = 0.0f;
    float windowFrames = 0.0f;
    float displayedFps = 0.0f;

    // Hands the four fields to UpdateFrameMeter, which changes them in place. One call measures
    // the time since the timer's last mark and marks it again, so consecutive calls see
    // consecutive frames.
    void Update(FrameTimer& timer) {
        UpdateFrameMeter(timer, frameSeconds, windowSeconds, windowFrames, displayedFps);
    }
};

// Installs the headless host before each test body runs. A FrameTimer picks its clock and reads
// its start value when it is constructed, so tests that choose a clock or a starting time do so
// before declaring the timer.
class FrameMeter : public ::testing::Test {
protected:
    void SetUp() override { headless::Install(); }

    // A frame of ticks on the performance counter, then the meter's update.
    void CounterFrame(FrameTimer& timer, std::int64_t ticks) {
        // The clock has to move before the update, since the meter measures back from now. Tests
        // that leave the frequency alone count in microseconds: 15000 ticks are 15 ms.
        headless::AdvanceCounter(ticks);
        meter.Update(timer);
    }
    // A frame on the millisecond clock, which stands at now when the meter reads it.
    void MillisecondFrame(FrameTimer& timer, std::uint32_t now) {
        headless::SetMilliseconds(now);
        meter.Update(timer);
    }

    // GoogleTest builds a new fixture object for each test, so no window or shown rate carries
    // over from another test.
    Meter meter;
};

TEST_F(FrameMeter, TimerPrefersThePerformanceCounter) {
    headless::SetPerformanceCounter(true, 3579545);
    headless::SetCounter(123456789);
    headless::SetMilliseconds(5000);
    FrameTimer timer;
    EXPECT_EQ(timer.usesPerformanceCounter, 1);
    EXPECT_EQ(timer.frequency, 3579545);
    EXPECT_EQ(timer.secondsPerTick, static_cast<float>(1.0 / 3579545.0));
    EXPECT_EQ(timer.startCount, 123456789);
    // Still 0 although the millisecond clock stands at 5000: the start value of the clock not in
    // use is left alone.
    EXPECT_EQ(timer.startMilliseconds, 0u);

    // Integer division gives 1789772 ticks, half a tick short of 0.5 s, which is about 0.00000014
    // s and well inside the tolerance.
    headless::AdvanceCounter(3579545 / 2);
    EXPECT_NEAR(timer.Elapsed(), 0.5, 1e-6);
    EXPECT_NEAR(timer.Elapsed(), 0.5, 1e-6) << "reading does not mark";
    timer.Mark();
    EXPECT_EQ(timer.startCount, 123456789 + 3579545 / 2);
    EXPECT_EQ(timer.Elapsed(), 0.0);
}

TEST_F(FrameMeter, TimerFallsBackToMilliseconds) {
    headless::SetPerformanceCounter(false);
    headless::SetCounter(999);
    headless::SetMilliseconds(777);
    FrameTimer timer;
    EXPECT_EQ(timer.usesPerformanceCounter, 0);
    EXPECT_EQ(timer.frequency, 1000);
    EXPECT_EQ(timer.secondsPerTick, 0.001f);
    EXPECT_EQ(timer.startMilliseconds, 777u);
    // The counter stands at 999 but is not in use, so its start value stays 0.
    EXPECT_EQ(timer.startCount, 0);

    // 1027 - 777 = 250 ms, times 0.001 is 0.25 s.
    headless::SetMilliseconds(1027);
    EXPECT_NEAR(timer.Elapsed(), 0.25, 1e-6);
    timer.Mark();
    EXPECT_EQ(timer.startMilliseconds, 1027u);
    EXPECT_EQ(timer.Elapsed(), 0.0);
}

TEST_F(FrameMeter, MillisecondClockWrapsAround) {
    headless::SetPerformanceCounter(false);
    headless::SetMilliseconds(0xFFFFFFF0u);
    FrameTimer timer;
    // The difference has to be taken in unsigned 32 bits: 0x10 - 0xFFFFFFF0 wraps to 0x20, which
    // is 32 ms. A signed or wider subtraction would give a huge negative time.
    headless::SetMilliseconds(0x10u);
    EXPECT_NEAR(timer.Elapsed(), 0.032, 1e-6);
    // Elapsed left the mark where it was, so the meter still sees the full 32 ms.
    meter.Update(timer);
    EXPECT_NEAR(meter.frameSeconds, 0.032f, 1e-6f);
    EXPECT_EQ(meter.windowFrames, 1.0f) << "32 ms is a fast frame";
}

TEST_F(FrameMeter, FastFramesCloseAWindowPastTwoTenthsOfASecond) {
    FrameTimer timer;
    for (int window = 0; window < 3; ++window) {
        const float shownBefore = meter.displayedFps;
        // Thirteen frames make 0.195 s, short of the limit, so the rate shown must not move yet.
        // Repeating the window three times shows that closing one really restarts both sums.
        for (int frame = 1; frame <= 13; ++frame) {
            CounterFrame(timer, 15000);
            ASSERT_EQ(meter.displayedFps, shownBefore) << "window " << window << " frame " << frame;
            ASSERT_EQ(meter.windowFrames, static_cast<float>(frame));
        }
        CounterFrame(timer, 15000);  // 14 x 15 ms = 0.21 s > 0.2 s
        EXPECT_NEAR(meter.displayedFps, 14.0f / 0.21f, 0.01f) << "window " << window;
        EXPECT_EQ(meter.windowSeconds, 0.0f);
        EXPECT_EQ(meter.windowFrames, 0.0f);
    }
}

TEST_F(FrameMeter, SlowFrameShowsItsOwnRateAndDiscardsTheWindow) {
    FrameTimer timer;
    for (int frame = 0; frame < 10; ++frame) CounterFrame(timer, 15000);
    // 50 ms is over the 0.04 s limit, so the rate is 1 / 0.05 = 20 at once. Had the 0.15 s
    // gathered so far been kept, the window would close again after only four more fast frames.
    CounterFrame(timer, 50000);
    EXPECT_FLOAT_EQ(meter.displayedFps, 20.0f);
    EXPECT_EQ(meter.windowSeconds, 0.0f);
    EXPECT_EQ(meter.windowFrames, 0.0f);
    // The ten fast frames before it are gone: the next window needs all 14 frames again.
    for (int frame = 0; frame < 13; ++frame) CounterFrame(timer, 15000);
    EXPECT_FLOAT_EQ(meter.displayedFps, 20.0f);
    CounterFrame(timer, 15000);
    EXPECT_NEAR(meter.displayedFps, 66.67f, 0.01f);
}

TEST_F(FrameMeter, ExactlyFourHundredthsCountsAsFast) {
    FrameTimer timer;
    // A marker value: it would be overwritten if the 40 ms frame were taken as slow.
    meter.displayedFps = 123.0f;
    CounterFrame(timer, 40000);
    // Confirms that the product lands exactly on the single-precision limit; otherwise the checks
    // below would not test the equal case.
    ASSERT_EQ(meter.frameSeconds, 0.04f);
    EXPECT_EQ(meter.displayedFps, 123.0f);
    EXPECT_EQ(meter.windowFrames, 1.0f);
    EXPECT_EQ(meter.windowSeconds, 0.04f);

    // One microsecond more makes the frame slow: 1 / 0.040001 is about 24.999, and the window that
    // held one frame is emptied.
    CounterFrame(timer, 40001);
    EXPECT_GT(meter.frameSeconds, 0.04f);
    EXPECT_NEAR(meter.displayedFps, 25.0f, 0.01f);
    EXPECT_EQ(meter.windowFrames, 0.0f);
}

TEST_F(FrameMeter, WindowClosesOnlyPastTwoTenths) {
    // Ticks of 2^-26 s add up without rounding: 0.2f is 13421773 of them, 0.04f is 2684354.5.
    headless::SetPerformanceCounter(true, std::int64_t{1} << 26);
    FrameTimer timer;
    // Each frame is just under 0.04f and so counts as fast. Five of them give 13421770 ticks and
    // the next 3 reach 13421773, exactly 0.2f, where the window must stay open.
    for (int frame = 0; frame < 5; ++frame) CounterFrame(timer, 2684354);
    CounterFrame(timer, 3);
    ASSERT_EQ(meter.windowSeconds, 0.2f);
    EXPECT_EQ(meter.windowFrames, 6.0f);
    EXPECT_EQ(meter.displayedFps, 0.0f);
    // The smallest possible step past the limit closes the window with seven frames: 7 / 0.2 = 35.
    CounterFrame(timer, 1);
    EXPECT_NEAR(meter.displayedFps, 35.0f, 1e-4f);
    EXPECT_EQ(meter.windowFrames, 0.0f);
}

TEST_F(FrameMeter, FortyMillisecondsWithoutACounterIsSlow) {
    headless::SetPerformanceCounter(false);
    headless::SetMilliseconds(1000);
    FrameTimer timer;
    // A half-filled window is set by hand so that the slow frame has something to discard.
    meter.windowSeconds = 0.1f;
    meter.windowFrames = 5.0f;
    MillisecondFrame(timer, 1040);
    // 40 x 0.001f rounds to just above 0.04f.
    EXPECT_GT(meter.frameSeconds, 0.04f);
    EXPECT_LT(meter.displayedFps, 25.0f);
    EXPECT_GT(meter.displayedFps, 24.9999f);
    EXPECT_EQ(meter.windowSeconds, 0.0f);
    EXPECT_EQ(meter.windowFrames, 0.0f);

    // 39 ms counts from 1040, the mark left by the previous update.
    MillisecondFrame(timer, 1079);  // 39 ms
    EXPECT_LT(meter.frameSeconds, 0.04f);
    EXPECT_EQ(meter.windowFrames, 1.0f);
    EXPECT_LT(meter.displayedFps, 25.0f) << "a fast frame alone changes nothing shown";
}

TEST_F(FrameMeter, ZeroMillisecondFrameCountsWithoutTime) {
    headless::SetPerformanceCounter(false);
    headless::SetMilliseconds(500);
    FrameTimer timer;
    MillisecondFrame(timer, 510);
    // The clock has not moved, so the frame lasts 0 s. It counts as fast, so no rate is worked out
    // from a zero time: the window goes to two frames but stays at 10 ms.
    MillisecondFrame(timer, 510);
    EXPECT_EQ(meter.frameSeconds, 0.0f);
    EXPECT_EQ(meter.windowFrames, 2.0f);
    EXPECT_NEAR(meter.windowSeconds, 0.01f, 1e-7f);
    EXPECT_EQ(meter.displayedFps, 0.0f);
}

}  // namespace
