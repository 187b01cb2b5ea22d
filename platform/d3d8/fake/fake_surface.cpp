// The fake IDirect3DSurface8: an image surface in system memory, filled by GetFrontBuffer.
#include "platform/d3d8/fake/fake_objects.h"

namespace fake {

FakeSurface::FakeSurface(FakeDevice* owner, UINT width, UINT height, D3DFORMAT format)
    : FakeResource(Kind::Surface, owner), pixels(MakeLevel(width, height, format)) {}

// The call is recorded before the arguments are looked at, and the out-pointer is cleared before
// the failure check, so a forced failure still leaves it null.
HRESULT FakeSurface::GetContainer(REFIID riid, void** container) {
    Outcome outcome = Record(this, "GetContainer", IidName(riid));
    if (!container) return D3DERR_INVALIDCALL;
    *container = nullptr;
    if (outcome.Failed()) return outcome.hr;
    // An image surface's container is its device.
    return owner->QueryInterface(riid, container);
}

// The size reported is that of the whole allocation, padding included: 3 x 2 pixels of R5G6B5 need
// 6 bytes a row, padded to 8, so it is 16 without extra pitch.
HRESULT FakeSurface::GetDesc(D3DSURFACE_DESC* desc) {
    Outcome outcome = Record(this, "GetDesc", Args());
    if (outcome.Failed()) return outcome.hr;
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{
        pixels.format, D3DRTYPE_SURFACE, 0, D3DPOOL_SYSTEMMEM, UINT(pixels.bytes.size()), D3DMULTISAMPLE_NONE,
        pixels.width,  pixels.height};
    return D3D_OK;
}

// The flags reach only the record; LockLevel never sees them.
HRESULT FakeSurface::LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    Outcome outcome = Record(this, "LockRect", Args(Rect(rect), LockFlags(flags)));
    if (outcome.Failed()) return outcome.hr;
    return LockLevel(pixels, lockedRect, rect, "surface LockRect");
}

// A forced failure returns before UnlockLevel, so the surface stays locked.
HRESULT FakeSurface::UnlockRect() {
    Outcome outcome = Record(this, "UnlockRect", Args());
    if (outcome.Failed()) return outcome.hr;
    return UnlockLevel(pixels, "surface UnlockRect");
}

}  // namespace fake
