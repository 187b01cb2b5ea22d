// The OpenGL device's vertex buffers: a GL buffer and the memory Lock hands out.
#include "platform/d3d8/gl/vertex_buffer.h"

#include <cstring>
#include <new>

#include "platform/d3d8/gl/device.h"
#include "platform/d3d8/gl/gl_check.h"
#include "platform/d3d8/gl/gl_dialect.h"

namespace d3d8gl {

// Creation fills the memory copy with zeroes and passes it to glBufferData, so both copies start
// out equal. After that a caller writes through the pointer from Lock, which records the range and
// flags, and Unlock uses that record to decide what to send to OpenGL. Each failure in Create
// returns before *result is written, so the caller's pointer changes only on success.
HRESULT GlVertexBuffer::Create(GlDevice* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** result) {
    if (length == 0 || pool == D3DPOOL_SCRATCH) return D3DERR_INVALIDCALL;
    auto* created = new (std::nothrow) GlVertexBuffer(device, length, usage, fvf, pool);
    if (created == nullptr) return E_OUTOFMEMORY;
    created->memory.reset(new (std::nothrow) BYTE[length]);
    if (created->memory == nullptr) {
        created->Release();
        return E_OUTOFMEMORY;
    }
    std::memset(created->memory.get(), 0, length);
    device->MakeCurrent();
    // As with textures (texture.cpp): the ES dialect learns a failed allocation from a context
    // known lost, without a glGetError that waits for the GPU process.
    if constexpr (!glEs) DiscardGlErrors();
    glGenBuffers(1, &created->buffer);
    device->BindArrayBuffer(created->buffer);
    glBufferData(GL_ARRAY_BUFFER, length, created->memory.get(),
                 (usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    const bool failed = glEs ? GlContextLost() : glGetError() != GL_NO_ERROR;
    if (failed) {
        created->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *result = created;
    return D3D_OK;
}

GlVertexBuffer::GlVertexBuffer(GlDevice* owner, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : GlResource8(owner), length(length), usage(usage), fvf(fvf), pool(pool) {}

GlVertexBuffer::~GlVertexBuffer() {
    // The name is still 0 when Create gave up before glGenBuffers, and then there is nothing to
    // delete.
    if (buffer != 0) {
        device->MakeCurrent();
        // OpenGL may hand a deleted name out again, so the device hears of it while the name still
        // belongs to this buffer.
        device->ForgetVertexBuffer(buffer);
        glDeleteBuffers(1, &buffer);
    }
}

HRESULT GlVertexBuffer::Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    *data = nullptr;
    if (locked || offsetToLock > length) return D3DERR_INVALIDCALL;
    // A size of 0 locks everything from the offset on.
    UINT size = sizeToLock == 0 ? length - offsetToLock : sizeToLock;
    // Comparing with what is left after the offset avoids the wrap that offset + size could have
    // in unsigned arithmetic. With length 100 and offset 40, a size of 60 passes and 61 is
    // refused.
    if (size > length - offsetToLock) return D3DERR_INVALIDCALL;
    locked = true;
    lockOffset = offsetToLock;
    lockSize = size;
    lockFlags = flags;
    *data = memory.get() + offsetToLock;
    return D3D_OK;
}

HRESULT GlVertexBuffer::Unlock() {
    if (!locked) return D3DERR_INVALIDCALL;
    locked = false;
    // A read-only lock sends nothing. The range is empty when Lock was given an offset equal to
    // length and a size of 0.
    if ((lockFlags & D3DLOCK_READONLY) == 0 && lockSize > 0) {
        device->MakeCurrent();
        device->BindArrayBuffer(buffer);
        glBufferSubData(GL_ARRAY_BUFFER, lockOffset, lockSize, memory.get() + lockOffset);
        D3D8GL_CHECK();
    }
    return D3D_OK;
}

HRESULT GlVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    desc->Format = D3DFMT_VERTEXDATA;
    desc->Type = D3DRTYPE_VERTEXBUFFER;
    desc->Usage = usage;
    desc->Pool = pool;
    desc->Size = length;
    desc->FVF = fvf;
    return D3D_OK;
}

}  // namespace d3d8gl
