// IDirect3D8: the adapter (the one SDL display of this machine) and the creation of devices.
//
// [X] Direct3DCreate8(220), null for any other version; needs no window
// [X] GetAdapterDisplayMode from the real desktop; fails only with no display at all
// [X] CheckDeviceFormat, CheckDeviceMultiSampleType, GetDeviceCaps from a probe of OpenGL
// [X] CreateDevice (HAL, hardware or software vertex processing alike)
#ifndef LUMAVETH_D3D8_GL_DIRECT3D8_H
#define LUMAVETH_D3D8_GL_DIRECT3D8_H

#include <d3d8.h>

#include "platform/d3d8/gl/gl_limits.h"

namespace d3d8gl {

class GlDirect3D8 final : public IDirect3D8 {
public:
    GlDirect3D8();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    UINT STDMETHODCALLTYPE GetAdapterCount() override;
    HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
    HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                                DWORD usage, D3DRESOURCETYPE resourceType,
                                                D3DFORMAT checkFormat) override;
    HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType,
                                                         D3DFORMAT surfaceFormat, BOOL windowed,
                                                         D3DMULTISAMPLE_TYPE multiSampleType) override;
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* caps) override;
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                                           DWORD behaviorFlags, D3DPRESENT_PARAMETERS* presentationParameters,
                                           IDirect3DDevice8** returnedDeviceInterface) override;

private:
    ~GlDirect3D8();

    ULONG references = 1;
    bool videoStarted = false;
};

// The capabilities a device on these limits reports (shared with IDirect3DDevice8::GetDeviceCaps).
void FillDeviceCaps(const GlLimits& limits, D3DCAPS8* caps);

}  // namespace d3d8gl

#endif
