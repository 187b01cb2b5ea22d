// With no display at all (DISPLAY empty, X11 forced) the Direct3D object still exists, since
// creating it needs no window, and it says so through its display-mode and device calls.
#include <d3d8.h>
#include <gtest/gtest.h>

#include "test_device.h"

TEST(NoDisplay, Direct3DExistsButHasNoDisplayModeOrDevice) {
    IDirect3D8* direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr);
    D3DDISPLAYMODE mode = {};
    EXPECT_LT(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), 0);
    EXPECT_EQ(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, nullptr), D3DERR_INVALIDCALL);
    EXPECT_LT(direct3d->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                   D3DMULTISAMPLE_4_SAMPLES),
              0);
    D3DPRESENT_PARAMETERS parameters =
        test_support::PresentParameters(nullptr, {.width = 640, .height = 480});
    IDirect3DDevice8* device = reinterpret_cast<IDirect3DDevice8*>(0xdeadbeef);
    EXPECT_EQ(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                     D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                     D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(direct3d->Release(), 0u);
}
