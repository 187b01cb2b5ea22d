// Shared pieces of the texture loader's tests: the fixture files (texture_fixtures.h) and a device
// of the recording fake.
#ifndef LUMAVETH_TESTS_D3DX_TEXTURE_TEXTURE_TEST_SUPPORT_H
#define LUMAVETH_TESTS_D3DX_TEXTURE_TEXTURE_TEST_SUPPORT_H

#include <d3d8.h>
#include <gtest/gtest.h>

#include "platform/d3d8/fake/recording_device.h"
#include "test_device.h"
#include "texture_fixtures.h"

#include <string>
#include <vector>

namespace texture_test {

// A texel of a level the loader wrote through LockRect, as stored: `bytesPerTexel` bytes, little-endian.
inline DWORD TexelAt(const fake::LevelContents& level, UINT x, UINT y, UINT bytesPerTexel = 4) {
    const std::size_t at =
        static_cast<std::size_t>(y) * level.pitch + static_cast<std::size_t>(x) * bytesPerTexel;
    DWORD value = 0;
    for (UINT i = 0; i < bytesPerTexel; ++i) value |= static_cast<DWORD>(level.bytes.at(at + i)) << (8 * i);
    return value;
}

// A device of the recording fake; every test ends with nothing alive and no misuse recorded.
class FakeDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        ASSERT_EQ(test_support::OpenDevice(reinterpret_cast<HWND>(0x1000), {.width = 640, .height = 480},
                                           &direct3d, &device),
                  D3D_OK);
        fake::ClearCalls();
    }
    void TearDown() override {
        if (device) device->Release();
        if (direct3d) direct3d->Release();
        EXPECT_EQ(fake::LiveObjects(), 0);
        EXPECT_EQ(fake::Errors(), std::vector<std::string>{});
        fake::Reset();
    }

    IDirect3D8* direct3d = nullptr;
    IDirect3DDevice8* device = nullptr;
};

}  // namespace texture_test

#endif
