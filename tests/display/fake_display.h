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
#include "platform/win32/headless_host.h"

inline void OpenFakeDisplay() {
    headless::Install();
    fake::Reset();
    sceneFailed = 0;
    direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr);
    HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000));
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.BackBufferWidth = 640;
    parameters.BackBufferHeight = 480;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D16;
    ASSERT_EQ(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                     D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device),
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
