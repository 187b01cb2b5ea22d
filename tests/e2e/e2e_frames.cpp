// What the running program draws, read back from the screenshots it writes with F12.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bmp_reader.h"
#include "program_runner.h"
#include "x_display.h"

namespace {

constexpr const char windowed800[] = "fullscreen=n\nwidth=800\nheight=600\n";

bool IsBlack(Rgb p) { return p.r < 16 && p.g < 16 && p.b < 16; }
bool IsWhite(Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }

class ProgramFrames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Open());
        dir = MakeWorkDir(windowed800);
        program = std::make_unique<ProgramRun>(dir);
        window = x.WaitForWindow("Lumaveth", 30);
        ASSERT_NE(window, 0u) << ReadFile(program->Output());
        ASSERT_TRUE(x.WaitForPicture(window, 30)) << ReadFile(program->Output());
        // The first frames after the scene is built are slow ones: a key held briefly then may
        // come and go within one frame, and the rotation would not yet run at its pace.
        SleepSeconds(0.5);
        client = x.Geometry(window);
        x.Focus(window);
    }
    void TearDown() override {
        program.reset();
        RemoveWorkDir(dir);
    }
    void Quit() {
        HoldKey("Escape");
        EXPECT_EQ(program->WaitForExit(20), 0) << ReadFile(program->Output());
    }
    Picture Shot(const std::string& name) {
        Picture picture;
        EXPECT_TRUE(ReadBmp(dir + "/" + name, picture)) << name;
        return picture;
    }
    // Share of black pixels in the inner part of the sphere's disc.
    double BlackShareInsideSphere(const Picture& p) {
        int cx = client.x + client.width / 2, cy = client.y + client.height / 2;
        int black = 0, total = 0;
        for (int y = cy - 150; y <= cy + 150; y += 2) {
            for (int x = cx - 150; x <= cx + 150; x += 2) {
                if (std::hypot(x - cx, y - cy) > 150) continue;
                ++total;
                black += IsBlack(p.At(x, y));
            }
        }
        return total ? static_cast<double>(black) / total : 1.0;
    }

    XSession x;
    std::string dir;
    std::unique_ptr<ProgramRun> program;
    Window window = 0;
    ScreenRect client;
};

TEST_F(ProgramFrames, F12HeldWritesConsecutiveScreenshotsOfTheDesktopShowingTheSphere) {
    // F12 stays down until the program has written two shots: it writes one per frame and looks
    // at the key once per frame, so how long two frames take depends on the machine's load.
    KeyDown("F12");
    const bool twoWritten = WaitUntil([&] { return ScreenshotFiles(dir).size() >= 2; }, 20);
    KeyUp("F12");
    ASSERT_TRUE(twoWritten) << "F12 held for 20 s wrote " << ScreenshotFiles(dir).size()
                            << " screenshots, not two\n"
                            << ReadFile(program->Output());
    ASSERT_GT(WaitForScreenshots(dir, 0), 0u) << ReadFile(program->Output());
    Quit();
    std::vector<std::string> files = ScreenshotFiles(dir);
    ASSERT_GE(files.size(), 2u) << "one file for every frame drawn while F12 is down";
    for (std::size_t i = 0; i < files.size(); ++i) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "screen%03zu.bmp", i);
        EXPECT_EQ(files[i], expected);
    }
    ScreenRect screen = x.ScreenSize();
    for (const std::string& name : files) {
        Picture p = Shot(name);
        ASSERT_EQ(p.width, screen.width) << "windowed screenshots hold the whole desktop";
        ASSERT_EQ(p.height, screen.height);
        int cx = client.x + client.width / 2, cy = client.y + client.height / 2;
        // Textured pixels where the sphere is: not black, and across the disc not all one colour
        // (whichever side faces the viewer, the disc holds sea and land or ice).
        int textured = 0, minSum = 765, maxSum = 0;
        for (int y = cy - 60; y <= cy + 60; y += 6)
            for (int x = cx - 60; x <= cx + 60; x += 6) textured += !IsBlack(p.At(x, y));
        for (int y = cy - 220; y <= cy + 220; y += 8) {
            for (int x = cx - 220; x <= cx + 220; x += 8) {
                if (std::hypot(x - cx, y - cy) > 220) continue;
                Rgb c = p.At(x, y);
                int sum = c.r + c.g + c.b;
                minSum = std::min(minSum, sum);
                maxSum = std::max(maxSum, sum);
            }
        }
        EXPECT_GT(textured, 400) << name;
        EXPECT_GT(maxSum - minSum, 60) << name << ": the Earth map has land and sea";
        // Black around it: the client area's corners outside the sphere.
        for (auto [x, y] : {std::pair{client.x + 30, client.y + client.height - 30},
                            std::pair{client.x + client.width - 30, client.y + client.height - 30},
                            std::pair{client.x + client.width - 30, client.y + 40}}) {
            EXPECT_TRUE(IsBlack(p.At(x, y))) << name << " at " << x << "," << y;
        }
        // White text at the top-left: the frame rate.
        int white = 0;
        for (int y = client.y; y < client.y + 22; ++y)
            for (int x = client.x; x < client.x + 60; ++x) white += IsWhite(p.At(x, y));
        EXPECT_GT(white, 10) << name << ": the frame rate is printed at the top-left";
    }
}

TEST_F(ProgramFrames, PHeldShowsTheSphereAsAWireframe) {
    KeyDown("P");
    EXPECT_TRUE(WaitUntil([&] { return x.BlackShareAroundMiddle(window, 150) > 0.3; }, 20))
        << "the window shows the wireframe while P is down";
    HoldKey("F12", 0.05);
    EXPECT_GT(WaitForScreenshots(dir, 0), 0u);
    KeyUp("P");
    // Once the solid sphere is back, the program has seen P go up, and F12 before it: the
    // wireframe shots are all written.
    EXPECT_TRUE(WaitUntil([&] { return x.BlackShareAroundMiddle(window, 150) < 0.1; }, 20))
        << "the window shows the solid sphere once P is up";
    std::size_t wireframeShots = ScreenshotFiles(dir).size();
    HoldKey("F12", 0.05);
    EXPECT_GT(WaitForScreenshots(dir, wireframeShots), wireframeShots);
    Quit();
    std::vector<std::string> files = ScreenshotFiles(dir);
    ASSERT_GE(wireframeShots, 1u);
    ASSERT_GT(files.size(), wireframeShots);
    double wire = BlackShareInsideSphere(Shot(files.front()));
    double solid = BlackShareInsideSphere(Shot(files.back()));
    EXPECT_GT(wire, 0.3) << "a wireframe leaves most of the disc black";
    EXPECT_LT(solid, 0.1) << "a solid sphere covers its disc";
}

// Horizontal offset d that best maps the equator band of a onto b (b(x + d) ~ a(x)).
int BestShift(const Picture& a, const Picture& b, int cx, int cy, int range) {
    long best = -1;
    int bestShift = 0;
    for (int d = -range; d <= range; ++d) {
        long sum = 0;
        for (int y = cy - 20; y <= cy + 20; y += 2) {
            for (int x = cx - 60; x <= cx + 60; ++x) {
                Rgb p = a.At(x, y), q = b.At(x + d, y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
        }
        if (best < 0 || sum < best) {
            best = sum;
            bestShift = d;
        }
    }
    return bestShift;
}

TEST_F(ProgramFrames, TheSurfaceMovesRightToLeftAtNinetyDegreesPerSecond) {
    auto first = std::chrono::steady_clock::now();
    HoldKey("F12", 0.1);
    const std::size_t firstCount = WaitForScreenshots(dir, 0);  // every file of the first burst
    double pause = 0.35 - std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
    if (pause > 0) SleepSeconds(pause);
    auto second = std::chrono::steady_clock::now();
    HoldKey("F12", 0.1);
    EXPECT_GT(WaitForScreenshots(dir, firstCount), firstCount);
    Quit();
    std::vector<std::string> files = ScreenshotFiles(dir);
    ASSERT_GE(firstCount, 1u);
    ASSERT_GT(files.size(), firstCount);
    double seconds = std::chrono::duration<double>(second - first).count();
    Picture a = Shot(files.front()), b = Shot(files[firstCount]);
    int cx = client.x + client.width / 2, cy = client.y + client.height / 2;
    int shift = BestShift(a, b, cx, cy, 250);
    // The point of the equator facing the viewer turns by t radians to x = f sin t / (3 - cos t)
    // pixels from the centre, with the focal length f = 300 / tan(22.5 degrees).
    double turn = seconds * M_PI / 2;
    double expected = 300.0 / std::tan(M_PI / 8) * std::sin(turn) / (3 - std::cos(turn));
    EXPECT_LT(shift, 0) << "the surface moves from right to left";
    EXPECT_NEAR(-shift, expected, expected * 0.3) << "after " << seconds << " s";
}

// The ids of the process's threads, as /proc lists them.
std::vector<pid_t> ThreadsOf(pid_t pid) {
    std::vector<pid_t> threads;
    const std::string folder = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* tasks = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] != '.') threads.push_back(static_cast<pid_t>(std::atoi(entry->d_name)));
        }
        closedir(tasks);
    }
    return threads;
}

// The cores a user gives the running program (as `taskset -a -p -c CORE PID` does) are the ones
// all its threads keep, the presenting one too, however long it draws: the program never puts a
// thread back on the cores it had at the start.
TEST_F(ProgramFrames, ThreadsKeepTheCoresTheUserGivesTheRunningProgram) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 2) GTEST_SKIP() << "one core only: nothing to narrow";
    int core = -1;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (CPU_ISSET(c, &allowed)) core = c;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    const std::vector<pid_t> before = ThreadsOf(program->Pid());
    ASSERT_FALSE(before.empty());
    for (const pid_t thread : before) EXPECT_EQ(sched_setaffinity(thread, sizeof one, &one), 0) << thread;
    // Looked at every few milliseconds for longer than anything the program might do once a second:
    // not one look finds a thread allowed elsewhere.
    int looks = 0;
    int elsewhere = 0;
    std::string first;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    while (std::chrono::steady_clock::now() < until) {
        for (const pid_t thread : ThreadsOf(program->Pid())) {
            cpu_set_t now;
            if (sched_getaffinity(thread, sizeof now, &now) != 0) continue;  // ended meanwhile
            ++looks;
            if (CPU_EQUAL(&now, &one)) continue;
            if (elsewhere++ == 0) {
                first = "thread " + std::to_string(thread) + " allowed " + std::to_string(CPU_COUNT(&now)) +
                        " cores";
            }
        }
        SleepSeconds(0.002);
    }
    ASSERT_TRUE(program->Running()) << ReadFile(program->Output());
    EXPECT_EQ(elsewhere, 0) << "of " << looks << " looks; first " << first << ", not only core " << core;
    Quit();
}

}  // namespace
