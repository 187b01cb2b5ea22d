// IDirect3DVertexBuffer8: a GL buffer object with a copy in memory that Lock hands out; Unlock
// sends the locked range to the GL buffer.
#ifndef LUMAVETH_PLATFORM_D3D8_GL_VERTEX_BUFFER_H
#define LUMAVETH_PLATFORM_D3D8_GL_VERTEX_BUFFER_H

#include <d3d8.h>
#include <epoxy/gl.h>

#include <memory>

#include "platform/d3d8/gl/resource.h"

namespace d3d8gl {

// Holds the same bytes twice, in memory and in OpenGL, with length, usage, FVF and pool fixed at
// construction. Instances come from Create, since the private constructor makes neither copy. Lock
// and Unlock pass the open range through shared fields, so a buffer has at most one lock at a
// time.
class GlVertexBuffer final : public GlResource8<IDirect3DVertexBuffer8> {
public:
    static HRESULT Create(GlDevice* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                          IDirect3DVertexBuffer8** result);

    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT STDMETHODCALLTYPE Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Unlock() override;
    HRESULT STDMETHODCALLTYPE GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

    GLuint Buffer() const { return buffer; }
    UINT Length() const { return length; }

private:
    GlVertexBuffer(GlDevice* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    ~GlVertexBuffer() override;

    std::unique_ptr<BYTE[]> memory;
    GLuint buffer = 0;
    const UINT length;
    const DWORD usage;
    const DWORD fvf;
    const D3DPOOL pool;
    bool locked = false;
    // Set by a successful Lock and read by the Unlock that follows; lockOffset + lockSize never
    // exceeds length.
    UINT lockOffset = 0;
    UINT lockSize = 0;
    DWORD lockFlags = 0;
};

}  // namespace d3d8gl

#endif
