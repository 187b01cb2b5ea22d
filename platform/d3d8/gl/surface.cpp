// The OpenGL device's image surfaces: memory of the asked size and format.
#include "platform/d3d8/gl/surface.h"

#include <cstring>
#include <new>

#include "platform/d3d8/gl/conversions.h"
#include "platform/d3d8/gl/device.h"

namespace d3d8gl {

// Writes `result` only on success; every failure leaves it untouched.
HRESULT GlSurface::Create(GlDevice* device, UINT width, UINT height, D3DFORMAT format,
                          IDirect3DSurface8** result) {
    const int bytesPerPixel = ImageSurfaceBytesPerPixel(format);
    // Image surfaces are bounded like the largest display a device could show.
    if (bytesPerPixel == 0 || width == 0 || height == 0 || width > 16384 || height > 16384) {
        return D3DERR_INVALIDCALL;
    }
    auto* created = new (std::nothrow) GlSurface(device, width, height, format, bytesPerPixel);
    if (created == nullptr) return E_OUTOFMEMORY;
    // Widened before multiplying: 16384 by 16384 at 4 bytes a pixel is 1,073,741,824 bytes.
    const std::size_t size = static_cast<std::size_t>(created->pitch) * height;
    created->bits.reset(new (std::nothrow) BYTE[size]);
    if (created->bits == nullptr) {
        created->Release();
        return E_OUTOFMEMORY;
    }
    // The array comes from new uninitialised, so a surface would otherwise start with arbitrary
    // pixels.
    std::memset(created->bits.get(), 0, size);
    *result = created;
    return D3D_OK;
}

// The pitch is the bare row size with no alignment: 3 pixels of 2 bytes give 6.
GlSurface::GlSurface(GlDevice* owner, UINT width, UINT height, D3DFORMAT format, int bytesPerPixel)
    : GlResource(owner),
      width(width),
      height(height),
      format(format),
      bytesPerPixel(bytesPerPixel),
      pitch(static_cast<int>(width) * bytesPerPixel) {}

HRESULT GlSurface::GetContainer(REFIID riid, void** container) {
    if (container == nullptr) return D3DERR_INVALIDCALL;
    // The device decides which interfaces count as the container, and its result is passed on
    // unchanged.
    return device->QueryInterface(riid, container);
}

HRESULT GlSurface::GetDesc(D3DSURFACE_DESC* desc) {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    desc->Format = format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = 0;
    desc->Pool = D3DPOOL_SYSTEMMEM;
    desc->Size = static_cast<UINT>(pitch) * height;
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->Width = width;
    desc->Height = height;
    return D3D_OK;
}

// Hands out a pointer straight into the surface's memory, one lock at a time; the flags are
// ignored. The outputs are cleared first, so a refused lock leaves a null pointer and pitch 0.
HRESULT GlSurface::LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD) {
    if (lockedRect == nullptr) return D3DERR_INVALIDCALL;
    lockedRect->Pitch = 0;
    lockedRect->pBits = nullptr;
    if (locked) return D3DERR_INVALIDCALL;
    LONG left = 0;
    LONG top = 0;
    if (rect != nullptr) {
        // Right and bottom are exclusive, so they may equal the width and height; empty or
        // inverted rectangles are refused.
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<LONG>(width) ||
            rect->bottom > static_cast<LONG>(height) || rect->left >= rect->right ||
            rect->top >= rect->bottom) {
            return D3DERR_INVALIDCALL;
        }
        left = rect->left;
        top = rect->top;
    }
    locked = true;
    lockedRect->Pitch = pitch;
    // With 4-byte pixels and a width of 64 the pitch is 256, so left 10, top 2 starts at byte 2 *
    // 256 + 10 * 4 = 552.
    lockedRect->pBits = bits.get() + static_cast<std::size_t>(top) * static_cast<std::size_t>(pitch) +
                        static_cast<std::size_t>(left) * static_cast<std::size_t>(bytesPerPixel);
    return D3D_OK;
}

HRESULT GlSurface::UnlockRect() {
    if (!locked) return D3DERR_INVALIDCALL;
    // Nothing is copied back, since the caller wrote into the pixels themselves.
    locked = false;
    return D3D_OK;
}

}  // namespace d3d8gl
