// Scene::SaveScreenshot against the recording device: the capture of the front buffer, the file it
// writes, and every failing step, after which nothing is written and no surface is left alive.
#include <gtest/gtest.h>

#include <d3d8.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/bmp_file.h"
#include "display/scene.h"
#include "fake_display.h"
#include "temp_dir.h"

namespace {

// A picture whose every byte tells its channel, row and column apart.
D3DCOLOR Picture(UINT x, UINT y) {
    // Pixel (1, 2) is 0x7F824112: alpha 0x7F, red 0x82, green 0x41, blue 0x12. Blue keeps column
    // and row apart as long as both stay below 16, which the sizes used here do. The alpha byte
    // has no place in the 24-bit file, so it would show up if it were written.
    return 0x7F000000u | (0x80u + y) << 16 | (0x40u + x) << 8 | (x * 16u + y);
}

// The BMP file Picture gives at width x height: headers, then bottom-up BGR rows padded with zeros.
std::vector<unsigned char> ExpectedFile(int width, int height) {
    std::vector<unsigned char> file(bmpHeaderSize);
    WriteBmpHeaders(file.data(), width, height);
    for (int y = height - 1; y >= 0; --y) {
        std::size_t row = 0;
        for (int x = 0; x < width; ++x, row += 3) {
            const D3DCOLOR color = Picture(x, y);
            file.push_back(color & 0xFF);
            file.push_back((color >> 8) & 0xFF);
            file.push_back((color >> 16) & 0xFF);
        }
        // BMP rows fill whole groups of four bytes: width 5 has 15 colour bytes and gets one zero,
        // width 7 has 21 and gets three.
        for (; row < BmpRowSize(width); ++row) file.push_back(0);
    }
    return file;
}

class SaveScreenshot : public InTempDir {
protected:
    void SetUp() override {
        InTempDir::SetUp();
        OpenFakeDisplay();
        // A fatal gtest assertion only leaves the function it stands in, so a failure in either
        // setup call is asked for here, before a Scene is built on a display that did not open.
        if (HasFatalFailure()) return;
        fake::SetFrontBufferPicture(Picture);
        // Without data/Earth.JPG here the scene stops at its texture; its screenshot needs only the device.
        testScene = new Scene;
        fake::ClearCalls();
    }
    void TearDown() override {
        // The scene goes before the display, because its destructor releases device objects. The
        // pointer is still null when SetUp returned early, and deleting null does nothing.
        delete testScene;
        CloseFakeDisplay();
        InTempDir::TearDown();
    }

    static void SetMode(UINT width, UINT height) {
        fake::SetDeviceDisplayMode({width, height, 60, D3DFMT_X8R8G8B8});
    }

    Scene* testScene = nullptr;
};

TEST_F(SaveScreenshot, WritesTheFrontBufferAtTheDisplayModeSize) {
    SetMode(5, 2);
    testScene->SaveScreenshot();
    EXPECT_EQ(fake::Calls(),
              (std::vector<std::string>{
                  "GetDisplayMode()", "CreateImageSurface(5,2,D3DFMT_A8R8G8B8)", "GetFrontBuffer(surface)",
                  "GetDesc()", "LockRect(null,D3DLOCK_READONLY)", "UnlockRect()", "Release(surface)"}));
    EXPECT_EQ(fake::LiveObjects(fake::Kind::Surface), 0);
    EXPECT_EQ(Entries(), std::vector<std::string>{"screen000.bmp"});
    EXPECT_EQ(ReadAll("screen000.bmp"), ExpectedFile(5, 2));
}

TEST_F(SaveScreenshot, FollowsThePitchOfTheLockedSurface) {
    // With padding after each locked row, the next row no longer starts 7 * 4 = 28 bytes after the
    // last. A copy that steps by the width instead of the locked pitch would get the later rows
    // wrong.
    fake::SetExtraPitch(12);
    SetMode(7, 3);
    testScene->SaveScreenshot();
    EXPECT_EQ(ReadAll("screen000.bmp"), ExpectedFile(7, 3));
}

TEST_F(SaveScreenshot, EveryCallTakesTheNextFreeName) {
    SetMode(5, 2);
    Touch("screen001.bmp");
    for (int frame = 0; frame < 5; ++frame) testScene->SaveScreenshot();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"screen000.bmp", "screen001.bmp", "screen002.bmp",
                                                   "screen003.bmp", "screen004.bmp", "screen005.bmp"}));
    // The name already taken is skipped and its file keeps the content Touch gave it: five calls
    // write 000 and 002 to 005.
    EXPECT_EQ(ReadAll("screen001.bmp"), std::vector<unsigned char>({'o', 'l', 'd'}));
    EXPECT_EQ(ReadAll("screen005.bmp"), ExpectedFile(5, 2));
    EXPECT_EQ(fake::CreatedObjects(fake::Kind::Surface), 5);
    EXPECT_EQ(fake::LiveObjects(fake::Kind::Surface), 0);
}

TEST_F(SaveScreenshot, FailingStepWritesNothingAndReleasesTheSurface) {
    struct Step {
        const char* call;
        // The failing call still hands out a surface, which then has to be released although the
        // call reported an error.
        bool leaveObject;
        std::vector<std::string> calls;
    };
    // A failed GetDisplayMode leaves the size at 0 x 0, and the creation of a 0 x 0 surface is
    // what ends that attempt. After a failed LockRect no UnlockRect may follow, only the Release.
    const Step steps[] = {
        {"GetDisplayMode", false, {"GetDisplayMode()", "CreateImageSurface(0,0,D3DFMT_A8R8G8B8)"}},
        {"CreateImageSurface", false, {"GetDisplayMode()", "CreateImageSurface(5,2,D3DFMT_A8R8G8B8)"}},
        {"CreateImageSurface",
         true,
         {"GetDisplayMode()", "CreateImageSurface(5,2,D3DFMT_A8R8G8B8)", "Release(surface)"}},
        {"GetFrontBuffer",
         false,
         {"GetDisplayMode()", "CreateImageSurface(5,2,D3DFMT_A8R8G8B8)", "GetFrontBuffer(surface)",
          "Release(surface)"}},
        {"LockRect",
         false,
         {"GetDisplayMode()", "CreateImageSurface(5,2,D3DFMT_A8R8G8B8)", "GetFrontBuffer(surface)",
          "GetDesc()", "LockRect(null,D3DLOCK_READONLY)", "Release(surface)"}},
    };
    SetMode(5, 2);
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.call) + (step.leaveObject ? " (object left)" : ""));
        fake::ClearCalls();
        // Each armed failure is spent within its own step, since later steps have to get past the
        // calls that failed before.
        fake::FailCall(step.call, 1, E_FAIL, step.leaveObject);
        testScene->SaveScreenshot();
        EXPECT_EQ(fake::Calls(), step.calls);
        EXPECT_EQ(fake::LiveObjects(fake::Kind::Surface), 0);
        EXPECT_EQ(Entries(), std::vector<std::string>{});
    }
    // The next call, with nothing failing, writes the first name.
    testScene->SaveScreenshot();
    EXPECT_EQ(Entries(), std::vector<std::string>{"screen000.bmp"});
}

}  // namespace
