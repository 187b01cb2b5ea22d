// The display globals (direct3d, device) set up on the recording device and the headless host, and
// checked at the end: every object released, no misuse recorded.
#ifndef LUMAVETH_TESTS_DISPLAY_FAKE_DISPLAY_H
#define LUMAVETH_TESTS_DISPLAY_FAKE_DISPLAY_H

#include <gtest/gtest.h>

#include <d3d8.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/display.h"
#include "platform/d3d8/fake/recording_device.h"
#include "platform/win32/headless/headless_host.h"
#include "test_device.h"

inline void OpenFakeDisplay() {
    headless::Install();
    fake::Reset();
    sceneFailed = 0;
    HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000));
    ASSERT_EQ(test_support::OpenDevice(window, {.width = 640, .height = 480, .depthFormat = D3DFMT_D16},
                                       &direct3d, &device),
              D3D_OK);
}

inline void CloseFakeDisplay() {
    if (device != nullptr) device->Release();
    if (direct3d != nullptr) direct3d->Release();
    device = nullptr;
    direct3d = nullptr;
    EXPECT_EQ(fake::LiveObjects(), 0);
    EXPECT_EQ(fake::Errors(), std::vector<std::string>{});
    fake::Reset();
    sceneFailed = 0;
}

#endif
