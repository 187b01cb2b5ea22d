// The presenting thread is held on the core it runs on between looks, let go for one frame at each
// look, given back every core it was allowed when the device goes, and never held where it may run
// on fewer cores than the keeper's minimum.
#include <sched.h>

#include "gl_device_fixture.h"
#include "platform/d3d8/gl/draw_thread_core.h"

namespace {

cpu_set_t ThreadCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    EXPECT_EQ(sched_getaffinity(0, sizeof cores, &cores), 0);
    return cores;
}

bool HeldWhereItRuns() {
    const cpu_set_t cores = ThreadCores();
    return CPU_COUNT(&cores) == 1 && CPU_ISSET(sched_getcpu(), &cores);
}

class DrawThreadCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        allowed = ThreadCores();
        if (CPU_COUNT(&allowed) < 2) GTEST_SKIP() << "this thread may run on one core only";
    }
    // Whatever a test did, the thread leaves it with the cores it had.
    void TearDown() override { sched_setaffinity(0, sizeof allowed, &allowed); }

    bool HasAllowedCores() {
        cpu_set_t cores = ThreadCores();
        return CPU_EQUAL(&cores, &allowed);
    }

    // Two of the allowed cores, as taskset would leave them.
    cpu_set_t TwoCores() const {
        cpu_set_t two;
        CPU_ZERO(&two);
        int kept = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu) {
            if (CPU_ISSET(cpu, &allowed)) {
                CPU_SET(cpu, &two);
                ++kept;
            }
        }
        return two;
    }

    cpu_set_t allowed = {};
};

TEST_F(DrawThreadCoreTest, HoldsFromTheSecondFrameLetsGoAtEachLookAndReleasesTheAllowedCores) {
    // Every look is due (one every 16 frames), and two cores are enough.
    d3d8gl::DrawThreadCore core(0.0, 2);
    core.AfterPresent();
    EXPECT_TRUE(HasAllowedCores()) << "the first frame only looks at the allowed cores";
    core.AfterPresent();
    EXPECT_TRUE(HeldWhereItRuns());
    for (int frame = 0; frame < 15; ++frame) core.AfterPresent();
    EXPECT_TRUE(HeldWhereItRuns()) << "no look between";
    core.AfterPresent();
    EXPECT_TRUE(HasAllowedCores()) << "let go at the look, so that the scheduler may move it";
    core.AfterPresent();
    EXPECT_TRUE(HeldWhereItRuns()) << "held again where it woke";
    core.Release();
    EXPECT_TRUE(HasAllowedCores());
    core.AfterPresent();
    EXPECT_TRUE(HasAllowedCores()) << "after a release it starts over";
}

// On the two cores a user's taskset left: held within them with a minimum of two, never held with
// a minimum of four, and the two given back at the keeper's end either way.
TEST_F(DrawThreadCoreTest, OnTheUsersTwoCoresHoldsWithinThemAndOnlyFromItsMinimum) {
    const cpu_set_t two = TwoCores();
    for (const int minimum : {2, 4}) {
        SCOPED_TRACE(minimum);
        ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
        bool everHeld = false;
        {
            d3d8gl::DrawThreadCore core(0.0, minimum);
            for (int frame = 0; frame < 40; ++frame) {
                core.AfterPresent();
                const cpu_set_t cores = ThreadCores();
                cpu_set_t outside;
                CPU_XOR(&outside, &cores, &two);
                CPU_AND(&outside, &outside, &cores);
                EXPECT_EQ(CPU_COUNT(&outside), 0) << "frame " << frame;
                if (minimum > 2) {
                    EXPECT_TRUE(CPU_EQUAL(&cores, &two)) << "frame " << frame;
                }
                everHeld = everHeld || CPU_COUNT(&cores) == 1;
            }
        }
        EXPECT_EQ(everHeld, minimum <= 2);
        const cpu_set_t after = ThreadCores();
        EXPECT_TRUE(CPU_EQUAL(&after, &two)) << "the keeper's end gives back the user's two cores";
    }
}

class DeviceDrawThreadCoreTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        allowed = ThreadCores();
        // The device holds the thread where it may run on four cores or more.
        if (CPU_COUNT(&allowed) < 4) GTEST_SKIP() << "this thread may run on fewer than four cores";
        CreateSmallWindowedDevice();
    }
    void TearDown() override {
        GlDeviceTest::TearDown();
        sched_setaffinity(0, sizeof allowed, &allowed);
    }
    cpu_set_t allowed = {};
};

TEST_F(DeviceDrawThreadCoreTest, PresentHoldsTheThreadAndTheDevicesEndLetsItGo) {
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    }
    EXPECT_TRUE(HeldWhereItRuns());
    ReleaseDevice();
    cpu_set_t after = ThreadCores();
    EXPECT_TRUE(CPU_EQUAL(&after, &allowed));
}

}  // namespace
