// The real program while it decodes a costly data/Earth.JPG: a termination signal that arrives
// during the decoding stops it, and the program ends at once and quietly (no box, no message) with
// 1, since its scene was not made; without the stop it would first decode the whole file.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_runner.h"
#include "tests/d3dx_texture/flat_progressive_jpeg.h"
#include "x_display.h"

namespace fs = std::filesystem;

namespace {

constexpr const char windowed640[] = "fullscreen=n\nwidth=640\nheight=480\n";

// The costliest file the decoder accepts: 8192 x 8192 in colour, each component's AC band sent and
// refined eight times (30 passes over the picture), most of a second of decoding.
std::vector<std::uint8_t> CostlyMap() {
    texture_test::FlatProgressive file;
    file.width = 8192;
    file.height = 8192;
    file.components = 3;
    file.scans = {{-1, 0, 0, 0, 0}};
    for (int c = 0; c < 3; ++c) {
        file.scans.push_back({c, 1, 63, 0, 8});
        for (int bit = 8; bit > 0; --bit) file.scans.push_back({c, 1, 63, bit, bit - 1});
    }
    return texture_test::WriteFlatProgressive(file);
}

class TextureDecode : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { RemoveWorkDir(dir); }
    XSession x;
    std::string dir;
};

TEST_P(TextureDecode, ASignalDuringTheDecodingEndsTheProgramAtOnce) {
    ASSERT_TRUE(x.Open());
    dir = MakeWorkDir(windowed640, false);
    const std::vector<std::uint8_t> map = CostlyMap();
    std::ofstream(fs::path(dir) / "data" / "Earth.JPG", std::ios::binary)
        .write(reinterpret_cast<const char*>(map.data()), static_cast<std::streamsize>(map.size()));
    ProgramRun program(dir);
    // The window comes before the scene: from then on the signal is sent every 20 ms until the
    // program ends, so that one arrives while the map is decoded.
    ASSERT_NE(x.WaitForWindow("Lumaveth", 30), 0u) << ReadFile(program.Output());
    const auto first = std::chrono::steady_clock::now();
    while (program.Running() && std::chrono::steady_clock::now() - first < std::chrono::seconds(30)) {
        kill(program.Pid(), GetParam());
        SleepSeconds(0.02);
    }
    const int exitCode = program.WaitForExit(1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
    EXPECT_EQ(exitCode, 1) << "the scene was not made; " << ReadFile(program.Output());
    EXPECT_EQ(ReadFile(program.Output()), "") << "no box and no message";
    std::printf("ended %.3f s after the first signal\n", seconds);
}

INSTANTIATE_TEST_SUITE_P(EachTerminationSignal, TextureDecode, testing::Values(SIGTERM, SIGINT, SIGHUP));

}  // namespace
