#include "platform/d3d8/gl/texture.h"

#include <cstring>
#include <new>

#include "platform/d3d8/gl/device.h"
#include "platform/d3d8/gl/gl_check.h"

namespace d3d8gl {

namespace {

UINT FullChainLength(UINT width, UINT height) {
    UINT count = 1;
    while (width > 1 || height > 1) {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        ++count;
    }
    return count;
}

}  // namespace

HRESULT GlTexture::Create(GlDevice* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** result) {
    const ColorFormat* colorFormat = TextureFormat(format);
    if (colorFormat == nullptr) return D3DERR_INVALIDCALL;
    const UINT limit = static_cast<UINT>(device->Limits().maxTextureSize);
    if (width == 0 || height == 0 || width > limit || height > limit) return D3DERR_INVALIDCALL;
    if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0 || pool == D3DPOOL_SCRATCH) {
        return D3DERR_INVALIDCALL;
    }
    const UINT chain = FullChainLength(width, height);
    if (levels == 0 || levels > chain) levels = chain;
    if (levels > static_cast<UINT>(kMaxTextureLevels)) return D3DERR_INVALIDCALL;

    auto* created = new (std::nothrow) GlTexture(device, usage, *colorFormat, pool);
    if (created == nullptr) return E_OUTOFMEMORY;
    created->levelCount = levels;
    device->MakeCurrent();
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &created->texture);
    glActiveTexture(GL_TEXTURE0);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, created->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    UINT levelWidth = width;
    UINT levelHeight = height;
    for (UINT i = 0; i < levels; ++i) {
        created->levels[i].width = levelWidth;
        created->levels[i].height = levelHeight;
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(colorFormat->internalFormat),
                     static_cast<GLsizei>(levelWidth), static_cast<GLsizei>(levelHeight), 0,
                     colorFormat->pixelFormat, colorFormat->pixelType, nullptr);
        levelWidth = levelWidth > 1 ? levelWidth / 2 : 1;
        levelHeight = levelHeight > 1 ? levelHeight / 2 : 1;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, colorFormat->swizzle);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    if (glGetError() != GL_NO_ERROR) {
        created->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *result = created;
    return D3D_OK;
}

GlTexture::GlTexture(GlDevice* owner, DWORD usage, const ColorFormat& format, D3DPOOL pool)
    : DeviceChild(owner), usage(usage), format(format), pool(pool) {}

GlTexture::~GlTexture() {
    if (texture != 0) {
        device->MakeCurrent();
        glDeleteTextures(1, &texture);
    }
}

HRESULT GlTexture::QueryInterface(REFIID, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT GlTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (desc == nullptr || level >= levelCount) return D3DERR_INVALIDCALL;
    const Level& entry = levels[level];
    desc->Format = format.format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage;
    desc->Pool = pool;
    desc->Size = Pitch(entry) * entry.height;
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->Width = entry.width;
    desc->Height = entry.height;
    return D3D_OK;
}

HRESULT GlTexture::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    if (lockedRect == nullptr) return D3DERR_INVALIDCALL;
    lockedRect->Pitch = 0;
    lockedRect->pBits = nullptr;
    if (level >= levelCount) return D3DERR_INVALIDCALL;
    Level& entry = levels[level];
    if (entry.locked) return D3DERR_INVALIDCALL;
    RECT area = {0, 0, static_cast<LONG>(entry.width), static_cast<LONG>(entry.height)};
    if (rect != nullptr) {
        if (rect->left < 0 || rect->top < 0 || rect->right > area.right || rect->bottom > area.bottom ||
            rect->left >= rect->right || rect->top >= rect->bottom) {
            return D3DERR_INVALIDCALL;
        }
        area = *rect;
    }
    if (entry.memory == nullptr) {
        const std::size_t size = static_cast<std::size_t>(Pitch(entry)) * entry.height;
        entry.memory.reset(new (std::nothrow) BYTE[size]);
        if (entry.memory == nullptr) return E_OUTOFMEMORY;
        std::memset(entry.memory.get(), 0, size);
    }
    entry.locked = true;
    entry.lockRect = area;
    entry.lockFlags = flags;
    const UINT pitch = Pitch(entry);
    lockedRect->Pitch = static_cast<INT>(pitch);
    lockedRect->pBits = entry.memory.get() + static_cast<std::size_t>(area.top) * pitch +
                        static_cast<std::size_t>(area.left) * static_cast<std::size_t>(format.bytesPerPixel);
    return D3D_OK;
}

HRESULT GlTexture::UnlockRect(UINT level) {
    if (level >= levelCount || !levels[level].locked) return D3DERR_INVALIDCALL;
    Level& entry = levels[level];
    entry.locked = false;
    if (entry.lockFlags & D3DLOCK_READONLY) return D3D_OK;
    const RECT& area = entry.lockRect;
    device->MakeCurrent();
    glActiveTexture(GL_TEXTURE0);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(entry.width));
    const BYTE* first = entry.memory.get() + static_cast<std::size_t>(area.top) * Pitch(entry) +
                        static_cast<std::size_t>(area.left) * static_cast<std::size_t>(format.bytesPerPixel);
    // Row 0 of the lock goes to t = 0: the top of the picture in Direct3D's texture coordinates.
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), area.left, area.top, area.right - area.left,
                    area.bottom - area.top, format.pixelFormat, format.pixelType, first);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    D3D8GL_CHECK();
    return D3D_OK;
}

}  // namespace d3d8gl
