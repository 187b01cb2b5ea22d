// The OpenGL device's textures: creation per pool, locks, and UpdateTexture's upload.
#include "platform/d3d8/gl/texture.h"

#include <cstring>
#include <new>

#include "platform/d3d8/gl/device.h"
#include "platform/d3d8/gl/gl_check.h"
#include "platform/d3d8/gl/gl_dialect.h"
#include "platform/d3d8/gl/texel_upload.h"

namespace d3d8gl {

namespace {

// Counts the levels down to 1 x 1, halving each side with the remainder dropped and holding a side
// at 1 once it gets there. 256 x 64 gives 9: 256x64, 128x32, 64x16, 32x8, 16x4, 8x2, 4x1, 2x1,
// 1x1.
UINT FullChainLength(UINT width, UINT height) {
    UINT count = 1;
    while (width > 1 || height > 1) {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        ++count;
    }
    return count;
}

// Binds a texture to unit 0 for an upload and puts the previous binding back at the end.
class TextureBinding {
public:
    // Leaves unit 0 active. The destructor binds on whichever unit is active then, so the active
    // unit must not change while this object lives.
    explicit TextureBinding(GLuint texture) {
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    ~TextureBinding() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous)); }
    TextureBinding(const TextureBinding&) = delete;
    TextureBinding& operator=(const TextureBinding&) = delete;

private:
    GLint previous = 0;
};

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
    // Dynamic textures live in the default pool only.
    if ((usage & D3DUSAGE_DYNAMIC) != 0 && pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
    const UINT chain = FullChainLength(width, height);
    if (levels == 0 || levels > chain) levels = chain;
    if (levels > static_cast<UINT>(maxTextureLevels)) return D3DERR_INVALIDCALL;

    auto* created = new (std::nothrow) GlTexture(device, usage, *colorFormat, pool);
    if (created == nullptr) return E_OUTOFMEMORY;
    created->levelCount = levels;
    UINT levelWidth = width;
    UINT levelHeight = height;
    for (UINT i = 0; i < levels; ++i) {
        Level& level = created->levels[i];
        level.width = levelWidth;
        level.height = levelHeight;
        if (pool == D3DPOOL_SYSTEMMEM) {
            const std::size_t size = created->LevelBytes(level);
            level.memory.reset(new (std::nothrow) BYTE[size]);
            if (level.memory == nullptr) {
                created->Release();
                return E_OUTOFMEMORY;
            }
            std::memset(level.memory.get(), 0, size);
        }
        levelWidth = levelWidth > 1 ? levelWidth / 2 : 1;
        levelHeight = levelHeight > 1 ? levelHeight / 2 : 1;
    }
    if (pool != D3DPOOL_SYSTEMMEM) {
        const HRESULT hr = created->CreateGlTexture();
        if (FAILED(hr)) {
            created->Release();
            return hr;
        }
        // A texture that can be drawn with is about to be: the program it will be drawn with,
        // made while no large upload is on its way (device.h).
        device->PrepareProgram(nullptr, created);
    }
    *result = created;
    return D3D_OK;
}

HRESULT GlTexture::CreateGlTexture() {
    device->MakeCurrent();
    // Sizes, levels and formats were checked against the limits read at the device's creation, so
    // the one error left is a failed allocation. The desktop dialect reads it here; in ES (WebGL)
    // each glGetError waits for the GPU process, and a failed allocation loses the context
    // instead: the texture is refused once the context is known lost, and the device reports
    // itself lost from then on (Present, TestCooperativeLevel).
    if constexpr (!glEs) DiscardGlErrors();
    glGenTextures(1, &texture);
    {
        TextureBinding binding(texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        if (device->Limits().textureStorage) {
            // The whole chain at once: level by level, OpenGL may first allocate the top level
            // alone and move it into a chain when the next level comes.
            glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(levelCount), format.internalFormat,
                           static_cast<GLsizei>(levels[0].width), static_cast<GLsizei>(levels[0].height));
        } else {
            for (UINT i = 0; i < levelCount; ++i) {
                glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(format.internalFormat),
                             static_cast<GLsizei>(levels[i].width), static_cast<GLsizei>(levels[i].height), 0,
                             format.pixelFormat, format.pixelType, nullptr);
            }
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levelCount - 1));
        // ES's texels are converted to RGBA as they are uploaded (UploadTexels): no swizzle.
        if constexpr (!glEs) glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle);
    }
    if constexpr (glEs) return GlContextLost() ? D3DERR_OUTOFVIDEOMEMORY : D3D_OK;
    return glGetError() == GL_NO_ERROR ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

GlTexture::GlTexture(GlDevice* owner, DWORD usage, const ColorFormat& format, D3DPOOL pool)
    : GlResource8(owner), usage(usage), format(format), pool(pool) {}

GlTexture::~GlTexture() {
    if (texture != 0) {
        device->MakeCurrent();
        // Told before the name is deleted, because OpenGL may give the same number to the next
        // texture created.
        device->ForgetTexture(texture);
        glDeleteTextures(1, &texture);
    }
}

// Levels without memory count as nothing, so a managed texture counts only the levels locked at
// least once.
std::size_t GlTexture::MemoryBytes() const {
    std::size_t bytes = 0;
    for (UINT i = 0; i < levelCount; ++i) {
        if (levels[i].memory != nullptr) bytes += LevelBytes(levels[i]);
    }
    return bytes;
}

HRESULT GlTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (desc == nullptr || level >= levelCount) return D3DERR_INVALIDCALL;
    const Level& entry = levels[level];
    desc->Format = format.format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage;
    desc->Pool = pool;
    desc->Size = static_cast<UINT>(LevelBytes(entry));
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->Width = entry.width;
    desc->Height = entry.height;
    return D3D_OK;
}

HRESULT GlTexture::GetSurfaceLevel(UINT, IDirect3DSurface8** surface) {
    if (surface != nullptr) *surface = nullptr;
    return D3DERR_INVALIDCALL;
}

// Each level has a lock of its own: several levels can be locked at once, but one level only once.
// The result is cleared before the other checks, so a refused lock leaves a null pointer and a
// zero pitch.
HRESULT GlTexture::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    if (lockedRect == nullptr) return D3DERR_INVALIDCALL;
    lockedRect->Pitch = 0;
    lockedRect->pBits = nullptr;
    if (level >= levelCount || !Lockable()) return D3DERR_INVALIDCALL;
    Level& entry = levels[level];
    if (entry.locked) return D3DERR_INVALIDCALL;
    RECT area = {0, 0, static_cast<LONG>(entry.width), static_cast<LONG>(entry.height)};
    if (rect != nullptr) {
        // An empty rectangle or one that reaches outside the level is refused, not clipped.
        if (rect->left < 0 || rect->top < 0 || rect->right > area.right || rect->bottom > area.bottom ||
            rect->left >= rect->right || rect->top >= rect->bottom) {
            return D3DERR_INVALIDCALL;
        }
        area = *rect;
    }
    if (entry.memory == nullptr) {
        const std::size_t size = LevelBytes(entry);
        entry.memory.reset(new (std::nothrow) BYTE[size]);
        if (entry.memory == nullptr) return E_OUTOFMEMORY;
        std::memset(entry.memory.get(), 0, size);
    }
    // Set only after the allocation has succeeded, so a failed lock leaves the level unlocked. The
    // area and flags are kept because UnlockRect is given just the level number.
    entry.locked = true;
    entry.lockRect = area;
    entry.lockFlags = flags;
    const UINT pitch = Pitch(entry);
    lockedRect->Pitch = static_cast<INT>(pitch);
    // The pitch is that of the level's whole row even for a partial lock. In a level 64 texels
    // wide with 4 bytes each, a lock at left 8, top 2 starts at 2 * 256 + 8 * 4 = 544.
    lockedRect->pBits = entry.memory.get() + static_cast<std::size_t>(area.top) * pitch +
                        static_cast<std::size_t>(area.left) * static_cast<std::size_t>(format.bytesPerPixel);
    return D3D_OK;
}

HRESULT GlTexture::UnlockRect(UINT level) {
    if (level >= levelCount || !levels[level].locked) return D3DERR_INVALIDCALL;
    Level& entry = levels[level];
    entry.locked = false;
    // A system-memory texture has no GL texture, so its texels stay in memory until UpdateInto
    // sends them.
    if ((entry.lockFlags & D3DLOCK_READONLY) != 0 || texture == 0) return D3D_OK;
    const RECT& area = entry.lockRect;
    const BYTE* first = entry.memory.get() + static_cast<std::size_t>(area.top) * Pitch(entry) +
                        static_cast<std::size_t>(area.left) * static_cast<std::size_t>(format.bytesPerPixel);
    // The row length is the level's width, not the area's, because the locked rows lie a whole
    // level row apart.
    Upload(level, area, first, entry.width);
    return D3D_OK;
}

// Sends one area of a level for both UnlockRect and UpdateInto. The rows pointer is at the area's
// first texel, and rowLength is the distance between rows in texels, not bytes.
void GlTexture::Upload(UINT level, const RECT& area, const BYTE* rows, UINT rowLength) const {
    device->MakeCurrent();
    TextureBinding binding(texture);
    const UINT width = static_cast<UINT>(area.right - area.left);
    const UINT height = static_cast<UINT>(area.bottom - area.top);
    std::unique_ptr<BYTE[]> converted;
    if (ConvertsOnUpload(format)) {
        converted.reset(new (std::nothrow) BYTE[static_cast<std::size_t>(width) * height * 4]);
        if (converted == nullptr) return;
        ConvertToRgba(format, rows,
                      static_cast<std::size_t>(rowLength) * static_cast<std::size_t>(format.bytesPerPixel),
                      width, height, converted.get());
        rows = converted.get();
        // Converted rows are tightly packed: a 10 x 10 area of a level 64 wide becomes 400 bytes,
        // and the row length drops from 64 to 10.
        rowLength = width;
    }
    // With the default alignment of 4, a row of three 2-byte texels would be read as 8 bytes
    // instead of 6.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(rowLength));
    // Row 0 goes to t = 0: the top of the picture in Direct3D's texture coordinates.
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), area.left, area.top,
                    static_cast<GLsizei>(width), static_cast<GLsizei>(height), format.pixelFormat,
                    format.pixelType, rows);
    // Back to the default, so that a later upload of packed rows does not inherit this length.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    D3D8GL_CHECK();
}

// All checks come before the first upload, so a refused call leaves the destination as it was.
HRESULT GlTexture::UpdateInto(GlTexture& destination) const {
    if (pool != D3DPOOL_SYSTEMMEM || destination.pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    // A source with more levels gives its smaller ones: those from the level of the destination's
    // size down, as Direct3D 8 does.
    if (format.format != destination.format.format || levelCount < destination.levelCount) {
        return D3DERR_INVALIDCALL;
    }
    // Lines the two chains up at their small ends. A 256 x 256 source with 9 levels and a 64 x 64
    // destination with 7 skip 2, and source level 2 is 64 x 64. If the destination had 3 levels, 6
    // would be skipped and the 4 x 4 level would fail the size check.
    const UINT skipped = levelCount - destination.levelCount;
    if (levels[skipped].width != destination.levels[0].width ||
        levels[skipped].height != destination.levels[0].height) {
        return D3DERR_INVALIDCALL;
    }
    for (UINT i = 0; i < destination.levelCount; ++i) {
        if (levels[skipped + i].locked || destination.levels[i].locked) return D3DERR_INVALIDCALL;
    }
    for (UINT i = 0; i < destination.levelCount; ++i) {
        const Level& level = levels[skipped + i];
        const RECT whole = {0, 0, static_cast<LONG>(level.width), static_cast<LONG>(level.height)};
        // The memory is there for every level, because Create allocates them all in the
        // system-memory pool.
        destination.Upload(i, whole, level.memory.get(), level.width);
    }
    return D3D_OK;
}

}  // namespace d3d8gl
