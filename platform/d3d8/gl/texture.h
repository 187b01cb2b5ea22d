// IDirect3DTexture8: a GL 2D texture with its mip levels; LockRect hands out a copy of a level
// in memory (row 0 at the top) and UnlockRect sends the locked rows to that level.
//
// Direct3D's texture coordinate v = 0 is row 0, the first row in memory; OpenGL's t = 0 is the
// first row uploaded. Rows therefore go up in memory order and no coordinate is flipped.
#ifndef LUMAVETH_D3D8_GL_TEXTURE_H
#define LUMAVETH_D3D8_GL_TEXTURE_H

#include <d3d8.h>
#include <epoxy/gl.h>

#include <memory>

#include "platform/d3d8/gl/device_child.h"
#include "platform/d3d8/gl/formats.h"

namespace d3d8gl {

constexpr int kMaxTextureLevels = 16;

class GlTexture final : public IDirect3DTexture8, public DeviceChild {
public:
    static HRESULT Create(GlDevice* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** result);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return AddPublicReference(); }
    ULONG STDMETHODCALLTYPE Release() override { return ReleasePublicReference(); }
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** result) override { return GetOwner(result); }
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD STDMETHODCALLTYPE GetLevelCount() override { return levelCount; }
    HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT STDMETHODCALLTYPE LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect,
                                       DWORD flags) override;
    HRESULT STDMETHODCALLTYPE UnlockRect(UINT level) override;

    GLuint Texture() const { return texture; }

private:
    struct Level {
        UINT width = 0;
        UINT height = 0;
        std::unique_ptr<BYTE[]> memory;  // made at the first lock
        bool locked = false;
        RECT lockRect = {};
        DWORD lockFlags = 0;
    };

    GlTexture(GlDevice* device, DWORD usage, const ColorFormat& format, D3DPOOL pool);
    ~GlTexture() override;
    UINT Pitch(const Level& level) const { return level.width * static_cast<UINT>(format.bytesPerPixel); }

    GLuint texture = 0;
    const DWORD usage;
    const ColorFormat& format;
    const D3DPOOL pool;
    UINT levelCount = 0;
    Level levels[kMaxTextureLevels];
};

}  // namespace d3d8gl

#endif
