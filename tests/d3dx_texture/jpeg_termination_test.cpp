// A termination signal during a long decoding stops it (Linux, libjpeg): the decoder fails with
// E_ABORT at its next progress report, the handler the program installed still hears of the signal,
// and it is in place again afterwards.
#include "platform/d3dx/jpeg_decoder.h"

#include <d3dx8.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "flat_progressive_jpeg.h"

namespace {

volatile sig_atomic_t heard = 0;
void ProgramHandler(int) { heard = heard + 1; }

// An 8192 x 8192 file of 32 scans: a decoding of a few hundred milliseconds at the least.
std::vector<std::uint8_t> LongDecoding() {
    texture_test::FlatProgressive file;
    file.width = 8192;
    file.height = 8192;
    file.scans = texture_test::EveryBitInAScanOfItsOwn(0);
    file.scans.resize(32);
    return texture_test::WriteFlatProgressive(file);
}

class JpegTermination : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        struct sigaction action = {};
        action.sa_handler = ProgramHandler;
        sigemptyset(&action.sa_mask);
        ASSERT_EQ(sigaction(GetParam(), &action, &saved), 0);
        heard = 0;
    }
    void TearDown() override { sigaction(GetParam(), &saved, nullptr); }

    struct sigaction saved = {};
};

TEST_P(JpegTermination, ASignalDuringTheDecodingStopsIt) {
    const std::vector<std::uint8_t> bytes = LongDecoding();
    // The signal is sent again and again until the decoding returns, so that one arrives while it runs.
    std::atomic<bool> done{false};
    std::thread sender([&] {
        while (!done) {
            kill(getpid(), GetParam());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    d3dx::TexelImage image;
    const HRESULT result = d3dx::DecodeJpeg(bytes.data(), bytes.size(), d3dx::JpegLimits{}, &image, nullptr);
    done = true;
    sender.join();
    EXPECT_EQ(result, E_ABORT);
    EXPECT_EQ(image.texels, nullptr);
    EXPECT_GT(heard, 0) << "the program's handler heard of the signal";

    // The program's own handler is back, and a decoding without a signal goes to its end.
    struct sigaction now = {};
    ASSERT_EQ(sigaction(GetParam(), nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, &ProgramHandler);
    texture_test::FlatProgressive small;
    small.width = 64;
    small.height = 64;
    small.scans = texture_test::SimpleGreyProgression();
    const std::vector<std::uint8_t> smallBytes = texture_test::WriteFlatProgressive(small);
    EXPECT_EQ(d3dx::DecodeJpeg(smallBytes.data(), smallBytes.size(), d3dx::JpegLimits{}, &image, nullptr),
              D3D_OK);
}

INSTANTIATE_TEST_SUITE_P(EachTerminationSignal, JpegTermination, testing::Values(SIGTERM, SIGINT, SIGHUP));

}  // namespace
