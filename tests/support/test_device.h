// Opening a Direct3D 8 device in a test: the presentation parameters a test varies over the rest
// as the program fills them, and the calls that make the Direct3D object and the device. The device
// is whichever one the test links: the recording fake or the OpenGL device.
#ifndef LUMAVETH_TESTS_SUPPORT_TEST_DEVICE_H
#define LUMAVETH_TESTS_SUPPORT_TEST_DEVICE_H

#include <d3d8.h>

namespace test_support {

// What the tests vary; the rest is one back buffer, discarded on Present, as the program asks.
struct Presentation {
    UINT width = 640;
    UINT height = 480;
    D3DFORMAT format = D3DFMT_X8R8G8B8;
    BOOL windowed = TRUE;
    // D3DFMT_UNKNOWN: no depth buffer at all.
    D3DFORMAT depthFormat = D3DFMT_UNKNOWN;
    UINT presentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
};

inline D3DPRESENT_PARAMETERS PresentParameters(HWND window, const Presentation& presentation) {
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.BackBufferWidth = presentation.width;
    parameters.BackBufferHeight = presentation.height;
    parameters.BackBufferFormat = presentation.format;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    parameters.Windowed = presentation.windowed;
    parameters.EnableAutoDepthStencil = presentation.depthFormat != D3DFMT_UNKNOWN;
    parameters.AutoDepthStencilFormat = presentation.depthFormat;
    parameters.FullScreen_PresentationInterval = presentation.presentationInterval;
    return parameters;
}

// CreateDevice on the default adapter, with the device window as the focus window too.
inline HRESULT CreateDevice(IDirect3D8* direct3d, D3DPRESENT_PARAMETERS parameters, IDirect3DDevice8** device,
                            DWORD behaviour = D3DCREATE_SOFTWARE_VERTEXPROCESSING) {
    return direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, parameters.hDeviceWindow, behaviour,
                                  &parameters, device);
}

// Direct3DCreate8, then CreateDevice for `window`. A Direct3D object made before a failing
// CreateDevice stays in *direct3d, for the test's own teardown to release.
inline HRESULT OpenDevice(HWND window, const Presentation& presentation, IDirect3D8** direct3d,
                          IDirect3DDevice8** device, DWORD behaviour = D3DCREATE_SOFTWARE_VERTEXPROCESSING) {
    *direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    if (*direct3d == nullptr) return E_FAIL;
    return CreateDevice(*direct3d, PresentParameters(window, presentation), device, behaviour);
}

}  // namespace test_support

#endif
