// IDirect3DTexture8 in the three pools a program fills textures through:
//   [X] D3DPOOL_DEFAULT: a GL 2D texture with its mip levels and nothing kept in memory; LockRect
//       refuses it (D3DERR_INVALIDCALL) unless it is D3DUSAGE_DYNAMIC, as a real device does; it is
//       filled by IDirect3DDevice8::UpdateTexture from a system-memory texture
//   [X] D3DPOOL_SYSTEMMEM: every level in memory, no GL texture; locked freely, not drawn with
//   [X] D3DPOOL_MANAGED: a GL texture and a copy in memory made at the first lock, so that a lock
//       shows what the last one left (a dynamic default texture behaves the same)
//   [ ] GetSurfaceLevel (no surfaces of a texture here), SetLOD/GetLOD, private data
// LockRect hands out rows top-down (row 0 at the top) and UnlockRect sends the locked rows to
// the GL level.
//
// Direct3D's texture coordinate v = 0 is row 0, the first row in memory; OpenGL's t = 0 is the
// first row uploaded. Rows therefore go up in memory order and no coordinate is flipped.
#ifndef LUMAVETH_PLATFORM_D3D8_GL_TEXTURE_H
#define LUMAVETH_PLATFORM_D3D8_GL_TEXTURE_H

#include <d3d8.h>
#include <epoxy/gl.h>

#include <memory>

#include "platform/d3d8/gl/conversions.h"
#include "platform/d3d8/gl/resource.h"
#include "platform/d3d8/gl/texture_sampling.h"

namespace d3d8gl {

constexpr int maxTextureLevels = 16;

class GlTexture final : public GlResource8<IDirect3DTexture8> {
public:
    static HRESULT Create(GlDevice* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** result);

    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD STDMETHODCALLTYPE SetLOD(DWORD) override { return 0; }
    DWORD STDMETHODCALLTYPE GetLOD() override { return 0; }
    DWORD STDMETHODCALLTYPE GetLevelCount() override { return levelCount; }
    HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT STDMETHODCALLTYPE GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
    HRESULT STDMETHODCALLTYPE LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect,
                                       DWORD flags) override;
    HRESULT STDMETHODCALLTYPE UnlockRect(UINT level) override;
    HRESULT STDMETHODCALLTYPE AddDirtyRect(const RECT*) override { return D3D_OK; }

    // IDirect3DDevice8::UpdateTexture: this system-memory texture's levels into a default-pool
    // texture of the same format whose top level is the size of one of this texture's levels, with
    // as many levels below; D3DERR_INVALIDCALL for any other pair.
    HRESULT UpdateInto(GlTexture& destination) const;

    bool OwnedBy(const GlDevice* owner) const { return device == owner; }
    D3DPOOL Pool() const { return pool; }
    GLuint Texture() const { return texture; }
    // Gives this texture, bound to unit 0, the stage's sampling where it has other settings.
    void Sample(const SamplerSettings& settings) {
        if (settings == sampling) return;
        SendSampling(sampling, settings);
        sampling = settings;
    }
    // Bytes this texture holds in memory (its levels' copies), for the device's tests.
    std::size_t MemoryBytes() const;

private:
    struct Level {
        UINT width = 0;
        UINT height = 0;
        std::unique_ptr<BYTE[]> memory;
        bool locked = false;
        RECT lockRect = {};
        DWORD lockFlags = 0;
    };

    GlTexture(GlDevice* device, DWORD usage, const ColorFormat& format, D3DPOOL pool);
    ~GlTexture() override;
    UINT Pitch(const Level& level) const { return level.width * static_cast<UINT>(format.bytesPerPixel); }
    std::size_t LevelBytes(const Level& level) const {
        return static_cast<std::size_t>(Pitch(level)) * level.height;
    }
    bool Lockable() const { return pool != D3DPOOL_DEFAULT || (usage & D3DUSAGE_DYNAMIC) != 0; }
    HRESULT CreateGlTexture();
    void Upload(UINT level, const RECT& area, const BYTE* rows, UINT rowLength) const;

    GLuint texture = 0;
    const DWORD usage;
    const ColorFormat& format;
    const D3DPOOL pool;
    UINT levelCount = 0;
    Level levels[maxTextureLevels];
    SamplerSettings sampling;  // what OpenGL's texture has
};

}  // namespace d3d8gl

#endif
