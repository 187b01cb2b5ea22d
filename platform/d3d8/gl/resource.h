// What every resource of the OpenGL device answers alike: COM identity and counting
// (com::Object over DeviceChild), GetDevice, and the IDirect3DResource8 calls nothing here makes
// (private data is refused, priorities stay 0, PreLoad does nothing).
#ifndef LUMAVETH_PLATFORM_D3D8_GL_RESOURCE_H
#define LUMAVETH_PLATFORM_D3D8_GL_RESOURCE_H

#include <d3d8.h>

#include "platform/com/com_object.h"
#include "platform/d3d8/gl/device_child.h"

namespace d3d8gl {

template <typename Interface>
class GlResource : public com::Object<Interface, DeviceChild> {
public:
    using com::Object<Interface, DeviceChild>::Object;

    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** result) override { return this->GetOwner(result); }
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, const void*, DWORD, DWORD) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, void*, DWORD*) override { return D3DERR_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID) override { return D3DERR_NOTFOUND; }
};

// The calls of IDirect3DResource8 proper, which a surface (an IUnknown) does not have.
template <typename Interface>
class GlResource8 : public GlResource<Interface> {
public:
    using GlResource<Interface>::GlResource;

    DWORD STDMETHODCALLTYPE SetPriority(DWORD) override { return 0; }
    DWORD STDMETHODCALLTYPE GetPriority() override { return 0; }
    void STDMETHODCALLTYPE PreLoad() override {}
};

}  // namespace d3d8gl

#endif
