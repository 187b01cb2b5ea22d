// A window and a windowed Direct3D 8 device on it, made with nothing but Win32 and Direct3D 8
// calls, so that the same test runs on the OpenGL device and on the system's own runtime.
#ifndef LUMAVETH_TESTS_SUPPORT_WINDOW_DEVICE_H
#define LUMAVETH_TESTS_SUPPORT_WINDOW_DEVICE_H

#include <gtest/gtest.h>

#include <windows.h>

#include "test_device.h"

namespace test_support {

class WindowDeviceTest : public ::testing::Test {
protected:
    // A 320 x 240 window with a device of its size (16-bit depth); skips the test where no device
    // can be made.
    void SetUp() override {
        instance = GetModuleHandleA(nullptr);
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = className;
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        window = CreateWindowExA(0, className, "Lumaveth device test", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240,
                                 nullptr, nullptr, instance, nullptr);
        ASSERT_NE(window, nullptr);
        D3DDISPLAYMODE mode = {};
        direct3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(direct3d, nullptr);
        ASSERT_EQ(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
        const HRESULT hr = CreateDevice(
            direct3d,
            PresentParameters(
                window, {.width = 320, .height = 240, .format = mode.Format, .depthFormat = D3DFMT_D16}),
            &device);
        if (FAILED(hr)) GTEST_SKIP() << "no Direct3D 8 device can be made here: " << std::hex << hr;
    }

    void TearDown() override {
        if (device != nullptr) {
            EXPECT_EQ(device->Release(), 0u) << "the device has references left";
        }
        if (direct3d != nullptr) {
            EXPECT_EQ(direct3d->Release(), 0u);
        }
        if (window != nullptr) DestroyWindow(window);
        if (instance != nullptr) UnregisterClassA(className, instance);
    }

    static constexpr const char* className = "LumavethDeviceTest";
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
    IDirect3D8* direct3d = nullptr;
    IDirect3DDevice8* device = nullptr;
};

// A COM object's reference count, read by an AddRef and the Release after it.
inline ULONG ReferenceCount(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

}  // namespace test_support

#endif
