// The fake IDirect3DVertexBuffer8: real memory handed out by Lock.
#include "platform/d3d8/fake/fake_objects.h"

namespace fake {

FakeVertexBuffer::FakeVertexBuffer(FakeDevice* owner, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : FakeResource8(Kind::VertexBuffer, owner), bytes(length, 0), usage(usage), fvf(fvf), pool(pool) {}

D3DRESOURCETYPE FakeVertexBuffer::GetType() {
    Record(this, "GetType", Args());
    return D3DRTYPE_VERTEXBUFFER;
}

// The buffer has a single lock flag, so a second Lock is refused even when its range does not
// overlap the first.
HRESULT FakeVertexBuffer::Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) {
    Outcome outcome = Record(this, "Lock", Args(Num(offsetToLock), Num(sizeToLock), LockFlags(flags)));
    if (!data) return D3DERR_INVALIDCALL;
    *data = nullptr;
    if (outcome.Failed()) return outcome.hr;
    // A size of 0 means the rest of the buffer: offset 40 in 100 bytes gives 60. An offset past
    // the end wraps this subtraction, but the first test below refuses it before the size matters.
    // An offset equal to the length passes with a size of 0.
    UINT size = sizeToLock == 0 ? UINT(bytes.size()) - offsetToLock : sizeToLock;
    if (offsetToLock > bytes.size() || size_t(offsetToLock) + size > bytes.size()) return D3DERR_INVALIDCALL;
    if (locked) {
        Error("vertex buffer Lock of a locked buffer");
        return D3DERR_INVALIDCALL;
    }
    locked = true;
    *data = bytes.data() + offsetToLock;
    return D3D_OK;
}

// A forced failure leaves the buffer locked, so the next Lock is refused and noted as an error.
HRESULT FakeVertexBuffer::Unlock() {
    Outcome outcome = Record(this, "Unlock", Args());
    if (outcome.Failed()) return outcome.hr;
    if (!locked) {
        Error("vertex buffer Unlock of a buffer that is not locked");
        return D3DERR_INVALIDCALL;
    }
    locked = false;
    return D3D_OK;
}

HRESULT FakeVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    Outcome outcome = Record(this, "GetDesc", Args());
    if (outcome.Failed()) return outcome.hr;
    if (!desc) return D3DERR_INVALIDCALL;
    *desc =
        D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, UINT(bytes.size()), fvf};
    return D3D_OK;
}

// Lock hands out the buffer's own memory, so writes show here even before Unlock. The result is a
// copy.
std::vector<BYTE> VertexBufferContents(IDirect3DVertexBuffer8* buffer) {
    auto* found = FindAs<FakeVertexBuffer>(buffer);
    return found ? found->bytes : std::vector<BYTE>();
}

}  // namespace fake
