// IDirect3D8: the adapter (the one SDL display of this machine) and the creation of devices.
//
// [X] Direct3DCreate8(220), null for any other version; needs no window
// [X] GetAdapterDisplayMode from the real desktop; fails only with no display at all
// [X] CheckDeviceFormat, CheckDeviceMultiSampleType, GetDeviceCaps from a probe of OpenGL
// [X] CreateDevice (HAL, hardware or software vertex processing alike)
// [X] QueryInterface answers IUnknown and IDirect3D8
// [ ] RegisterSoftwareDevice, GetAdapterIdentifier, mode enumeration, CheckDeviceType,
//     CheckDepthStencilMatch, GetAdapterMonitor: refused (D3DERR_INVALIDCALL, 0 or null)
#ifndef LUMAVETH_PLATFORM_D3D8_GL_DIRECT3D8_H
#define LUMAVETH_PLATFORM_D3D8_GL_DIRECT3D8_H

#include <d3d8.h>

#include "platform/com/com_object.h"
#include "platform/d3d8/gl/gl_limits.h"

namespace d3d8gl {

class GlDirect3D8 final : public com::Object<IDirect3D8, com::RefCounter> {
public:
    GlDirect3D8();

    HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT, DWORD, D3DADAPTER_IDENTIFIER8*) override {
        return D3DERR_INVALIDCALL;
    }
    UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT) override { return 0; }
    HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT, UINT, D3DDISPLAYMODE*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, BOOL) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT,
                                                     D3DFORMAT) override {
        return D3DERR_INVALIDCALL;
    }
    HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT) override { return nullptr; }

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
    ~GlDirect3D8() override;

    bool videoStarted = false;
};

// The capabilities a device on these limits reports (shared with IDirect3DDevice8::GetDeviceCaps).
void FillDeviceCaps(const GlLimits& limits, D3DCAPS8* caps);

}  // namespace d3d8gl

#endif
