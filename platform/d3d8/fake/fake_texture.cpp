// The fake IDirect3DTexture8: real memory for every level, locked through LockRect; a
// default-pool texture refuses the lock, as a real device does, and is filled by UpdateTexture.
#include "platform/d3d8/fake/fake_objects.h"

#include <algorithm>

namespace fake {

// The pitch is fixed here and kept with the level, so a later SetExtraPitch does not disturb
// memory already laid out. The bytes start at zero.
PixelLevel MakeLevel(UINT width, UINT height, D3DFORMAT format) {
    PixelLevel level;
    level.width = width;
    level.height = height;
    level.format = format;
    level.pitch = INT(PitchFor(width, format));
    level.bytes.assign(size_t(level.pitch) * height, 0);
    return level;
}

// The bytes are copied, so the result does not change with later writes to the level.
LevelContents ContentsOf(const PixelLevel& level) {
    return LevelContents{level.width, level.height, level.format, level.pitch, level.bytes};
}

// Shared by textures and image surfaces. A level has one lock at a time, whatever rectangles are
// asked for, and it is marked locked only after every check has passed, so a refused lock needs no
// unlock.
HRESULT LockLevel(PixelLevel& level, D3DLOCKED_RECT* lockedRect, const RECT* rect, const char* call) {
    if (!lockedRect) return D3DERR_INVALIDCALL;
    if (level.locked) {
        Error(std::string(call) + " of a locked " + "level");
        return D3DERR_INVALIDCALL;
    }
    size_t offset = 0;
    if (rect) {
        // Right and bottom are exclusive and may equal the level's size; empty rectangles are
        // refused. The signed comparisons come first, so right and bottom are known to be positive
        // when they are cast to UINT.
        bool inside = rect->left >= 0 && rect->top >= 0 && rect->left < rect->right &&
                      rect->top < rect->bottom && UINT(rect->right) <= level.width &&
                      UINT(rect->bottom) <= level.height;
        if (!inside) return D3DERR_INVALIDCALL;
        // In a 32-bit level with a pitch of 32, the rectangle {2,1,4,3} starts at 1 * 32 + 2 * 4 =
        // 40. The pitch handed out remains that of the full row.
        offset = size_t(rect->top) * level.pitch + size_t(rect->left) * formats::BytesPerPixel(level.format);
    }
    level.locked = true;
    lockedRect->Pitch = level.pitch;
    lockedRect->pBits = level.bytes.data() + offset;
    return D3D_OK;
}

HRESULT UnlockLevel(PixelLevel& level, const char* call) {
    if (!level.locked) {
        Error(std::string(call) + " of a level that is not locked");
        return D3DERR_INVALIDCALL;
    }
    level.locked = false;
    return D3D_OK;
}

FakeTexture::FakeTexture(FakeDevice* owner, UINT width, UINT height, UINT levelCount, DWORD usage,
                         D3DFORMAT format, D3DPOOL pool)
    : FakeResource8(Kind::Texture, owner), usage(usage), pool(pool) {
    UINT fullChain = 1;
    // The longer side decides the length of the chain: 8 x 2 halves through 8, 4, 2 and 1, which
    // makes 4 levels.
    for (UINT size = std::max(width, height); size > 1; size /= 2) ++fullChain;
    // Zero asks for the full chain, and a count beyond it is cut down to it.
    UINT count = levelCount == 0 ? fullChain : std::min(levelCount, fullChain);
    for (UINT i = 0; i < count; ++i) {
        // The shorter side stops at 1 while the longer one goes on shrinking: 8 x 2, 4 x 1, 2 x 1,
        // 1 x 1.
        levels.push_back(MakeLevel(std::max(1u, width >> i), std::max(1u, height >> i), format));
    }
}

D3DRESOURCETYPE FakeTexture::GetType() {
    Record(this, "GetType", Args());
    return D3DRTYPE_TEXTURE;
}

// The value is recorded but not kept, so GetLOD answers 0 whatever was set.
DWORD FakeTexture::SetLOD(DWORD lod) {
    Record(this, "SetLOD", Num(lod));
    return 0;
}

DWORD FakeTexture::GetLOD() {
    Record(this, "GetLOD", Args());
    return 0;
}

DWORD FakeTexture::GetLevelCount() {
    Record(this, "GetLevelCount", Args());
    return DWORD(levels.size());
}

HRESULT FakeTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    Outcome outcome = Record(this, "GetLevelDesc", Num(level));
    if (outcome.Failed()) return outcome.hr;
    if (!desc || level >= levels.size()) return D3DERR_INVALIDCALL;
    const PixelLevel& pixels = levels[level];
    *desc =
        D3DSURFACE_DESC{pixels.format,       D3DRTYPE_SURFACE, usage,        pool, UINT(pixels.bytes.size()),
                        D3DMULTISAMPLE_NONE, pixels.width,     pixels.height};
    return D3D_OK;
}

// There are no surface objects for texture levels, so every call is refused; a forced failure only
// changes which code is returned.
HRESULT FakeTexture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
    Outcome outcome = Record(this, "GetSurfaceLevel", Num(level));
    if (surface) *surface = nullptr;
    return outcome.Failed() ? outcome.hr : D3DERR_INVALIDCALL;
}

HRESULT FakeTexture::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    Outcome outcome = Record(this, "LockRect", Args(Num(level), Rect(rect), LockFlags(flags)));
    if (outcome.Failed()) return outcome.hr;
    // Tested before the pool, so a level out of range is refused without an entry in Errors().
    if (level >= levels.size()) return D3DERR_INVALIDCALL;
    // Direct3D 8 maps no default-pool texture into memory unless it is dynamic.
    if (pool == D3DPOOL_DEFAULT && (usage & D3DUSAGE_DYNAMIC) == 0) {
        // A caller that ignores the result finds a null pointer here, not one left over from an
        // earlier lock.
        if (lockedRect) *lockedRect = D3DLOCKED_RECT{0, nullptr};
        Error("texture LockRect of a D3DPOOL_DEFAULT texture");
        return D3DERR_INVALIDCALL;
    }
    return LockLevel(levels[level], lockedRect, rect, "texture LockRect");
}

HRESULT FakeTexture::UnlockRect(UINT level) {
    Outcome outcome = Record(this, "UnlockRect", Num(level));
    if (outcome.Failed()) return outcome.hr;
    if (level >= levels.size()) return D3DERR_INVALIDCALL;
    return UnlockLevel(levels[level], "texture UnlockRect");
}

// The rectangle is neither checked nor kept; it appears only in the record.
HRESULT FakeTexture::AddDirtyRect(const RECT* dirtyRect) {
    Outcome outcome = Record(this, "AddDirtyRect", Rect(dirtyRect));
    return outcome.hr;
}

std::vector<LevelContents> TextureContents(IDirect3DTexture8* texture) {
    std::vector<LevelContents> contents;
    if (auto* found = FindAs<FakeTexture>(texture)) {
        for (const PixelLevel& level : found->levels) contents.push_back(ContentsOf(level));
    }
    return contents;
}

}  // namespace fake
