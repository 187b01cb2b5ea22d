// A termination signal during a long load stops it (Linux): the decoder fails with E_ABORT at
// libjpeg's next progress report, the loader before its next step; the handler the program
// installed still hears of the signal, and it is in place again afterwards.
#include "platform/d3dx/jpeg_decoder.h"
#include "platform/d3dx/texture_loader.h"
#include "platform/d3d8/fake/recording_device.h"
#include "test_device.h"

#include <d3dx8.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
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

TEST_P(JpegTermination, ASignalWhileTheLevelsAreFilledInStopsTheLoad) {
    // The signal comes with the first level's LockRect, after the decoding: the loader stops
    // before the next level and leaves nothing behind.
    fake::Reset();
    IDirect3D8* direct3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    ASSERT_EQ(test_support::OpenDevice(reinterpret_cast<HWND>(0x1000), {.width = 64, .height = 64}, &direct3d,
                                       &device),
              D3D_OK);
    const int signalNumber = GetParam();
    fake::OnCall([signalNumber](const std::string& call) {
        if (call.rfind("LockRect(0", 0) == 0) raise(signalNumber);
    });
    texture_test::FlatProgressive file;
    file.width = 256;
    file.height = 128;
    file.scans = texture_test::SimpleGreyProgression();
    const std::vector<std::uint8_t> bytes = texture_test::WriteFlatProgressive(file);
    struct Case {
        D3DPOOL pool;
        const char* name;
    } pools[] = {{D3DPOOL_DEFAULT, "default pool"}, {D3DPOOL_MANAGED, "managed pool"}};
    for (const Case& c : pools) {
        d3dx::TextureRequest request;
        request.pool = c.pool;
        IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(0x1);
        heard = 0;
        fake::ClearCalls();
        EXPECT_EQ(d3dx::LoadTextureFromMemory(device, bytes.data(), bytes.size(), request, nullptr, &texture),
                  E_ABORT)
            << c.name;
        EXPECT_EQ(texture, nullptr) << c.name;
        EXPECT_EQ(heard, 1) << c.name;
        EXPECT_EQ(fake::CountCalls("LockRect"), 1) << c.name << ": no level after the signal";
    }
    fake::OnCall({});
    device->Release();
    direct3d->Release();
    EXPECT_EQ(fake::LiveObjects(), 0);
    EXPECT_TRUE(fake::Errors().empty());
    fake::Reset();
}

INSTANTIATE_TEST_SUITE_P(EachTerminationSignal, JpegTermination, testing::Values(SIGTERM, SIGINT, SIGHUP));

}  // namespace
