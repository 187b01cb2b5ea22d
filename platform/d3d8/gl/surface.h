// IDirect3DSurface8: an image surface in system memory (CreateImageSurface), rows top-down. Its
// container is the device.
#ifndef LUMAVETH_PLATFORM_D3D8_GL_SURFACE_H
#define LUMAVETH_PLATFORM_D3D8_GL_SURFACE_H

#include <d3d8.h>

#include <memory>

#include "platform/d3d8/gl/resource.h"

namespace d3d8gl {

// Owns its pixels through bits; size, format and pitch are const, so they stay as constructed for
// the object's whole life.
class GlSurface final : public GlResource<IDirect3DSurface8> {
public:
    static HRESULT Create(GlDevice* device, UINT width, UINT height, D3DFORMAT format,
                          IDirect3DSurface8** result);

    HRESULT STDMETHODCALLTYPE GetContainer(REFIID riid, void** container) override;
    HRESULT STDMETHODCALLTYPE GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT STDMETHODCALLTYPE LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE UnlockRect() override;

    bool OwnedBy(const GlDevice* owner) const { return device == owner; }
    UINT Width() const { return width; }
    UINT Height() const { return height; }
    D3DFORMAT Format() const { return format; }
    bool Locked() const { return locked; }
    // Hands out the surface's own buffer without consulting the locked flag; the pointer must not
    // outlive the surface.
    BYTE* Bits() { return bits.get(); }
    int Pitch() const { return pitch; }

private:
    // Private, so outside code gets a surface through Create.
    GlSurface(GlDevice* device, UINT width, UINT height, D3DFORMAT format, int bytesPerPixel);
    ~GlSurface() override = default;

    const UINT width;
    const UINT height;
    const D3DFORMAT format;
    const int bytesPerPixel;
    // Members are initialised in the order declared: pitch comes after width and bytesPerPixel,
    // and bits after pitch, so each can be computed from those before it.
    const int pitch;
    std::unique_ptr<BYTE[]> bits;
    bool locked = false;
};

}  // namespace d3d8gl

#endif
