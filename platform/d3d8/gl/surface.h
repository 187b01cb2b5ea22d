// IDirect3DSurface8: an image surface in system memory (CreateImageSurface), rows top-down.
#ifndef LUMAVETH_D3D8_GL_SURFACE_H
#define LUMAVETH_D3D8_GL_SURFACE_H

#include <d3d8.h>

#include <memory>

#include "platform/d3d8/gl/device_child.h"

namespace d3d8gl {

class GlSurface final : public IDirect3DSurface8, public DeviceChild {
public:
    static HRESULT Create(GlDevice* device, UINT width, UINT height, D3DFORMAT format,
                          IDirect3DSurface8** result);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return AddPublicReference(); }
    ULONG STDMETHODCALLTYPE Release() override { return ReleasePublicReference(); }
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** result) override { return GetOwner(result); }
    HRESULT STDMETHODCALLTYPE GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT STDMETHODCALLTYPE LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE UnlockRect() override;

    bool OwnedBy(const GlDevice* owner) const { return device == owner; }
    UINT Width() const { return width; }
    UINT Height() const { return height; }
    D3DFORMAT Format() const { return format; }
    bool Locked() const { return locked; }
    BYTE* Bits() { return bits.get(); }
    int Pitch() const { return pitch; }

private:
    GlSurface(GlDevice* device, UINT width, UINT height, D3DFORMAT format, int bytesPerPixel);
    ~GlSurface() override = default;

    const UINT width;
    const UINT height;
    const D3DFORMAT format;
    const int bytesPerPixel;
    const int pitch;
    std::unique_ptr<BYTE[]> bits;
    bool locked = false;
};

}  // namespace d3d8gl

#endif
