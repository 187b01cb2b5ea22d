// The texture loader behind D3DXCreateTextureFromFileExA, with its file already in memory.
//
// Implemented:
//   [X] JPEG files (see jpeg_decoder.h); other file types are refused as invalid data
//   [X] width / height 0 or D3DX_DEFAULT: the file's size; other values: the picture is scaled
//   [X] devices that need powers of two (D3DPTEXTURECAPS_POW2; with NONPOW2CONDITIONAL only when
//       more than one level is asked for) and square textures (D3DPTEXTURECAPS_SQUAREONLY)
//   [X] mip levels 0 or D3DX_DEFAULT: the complete chain down to 1 x 1; n: at most n levels
//   [X] formats A8R8G8B8, X8R8G8B8, R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, L8, A8 and
//       D3DFMT_UNKNOWN (the file's own), each replaced by the closest one the device supports
//   [X] colour key: texels equal to it (as A8R8G8B8) become transparent black before scaling
//   [X] filters NONE, POINT, and LINEAR / TRIANGLE / BOX (all three: box where the picture
//       shrinks, bilinear where it grows); mip filters POINT and the others as a box (NONE is
//       taken as POINT); the flag bits above the filter (mirror, dither) are ignored
//   [X] usage 0 and D3DUSAGE_DYNAMIC; any pool, as the device accepts it
//   [X] a default-pool texture (which a device does not let lock) is filled through a
//       system-memory texture of its shape and UpdateTexture; the others are locked directly
//   [ ] palettes (the palette argument is never written), render-target or depth usages
//       (D3DERR_INVALIDCALL), files other than JPEG
#ifndef LUMAVETH_PLATFORM_D3DX_TEXTURE_LOADER_H
#define LUMAVETH_PLATFORM_D3DX_TEXTURE_LOADER_H

#include <d3dx8.h>

#include <cstddef>

namespace d3dx {

// The largest picture the loader decodes, in either direction, whatever the device allows.
constexpr UINT largestPictureSize = 8192;

struct TextureRequest {
    UINT width = D3DX_DEFAULT;
    UINT height = D3DX_DEFAULT;
    UINT mipLevels = D3DX_DEFAULT;
    DWORD usage = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DPOOL pool = D3DPOOL_DEFAULT;
    DWORD filter = D3DX_DEFAULT;
    DWORD mipFilter = D3DX_DEFAULT;
    D3DCOLOR colorKey = 0;
    UINT maxPictureSize = largestPictureSize;
};

// Makes a texture of the device from a file's bytes. *texture is cleared first and set only on
// success; a failure releases everything it created. `info`, when given, is filled on success.
// Results: D3D_OK; D3DERR_INVALIDCALL for null pointers, arguments out of range or a texture
// larger than the device takes; D3DXERR_INVALIDDATA for a file that is not a sound JPEG or whose
// picture is larger than the limits; E_NOTIMPL for a format the loader does not write;
// D3DERR_NOTAVAILABLE when the device supports none of the candidate formats; E_ABORT when a
// termination signal arrived while the picture was decoded, scaled or filled in (termination_watch.h);
// E_OUTOFMEMORY;
// any failure of the device's own calls, unchanged.
HRESULT LoadTextureFromMemory(IDirect3DDevice8* device, const void* bytes, std::size_t size,
                              const TextureRequest& request, D3DXIMAGE_INFO* info,
                              IDirect3DTexture8** texture);

}  // namespace d3dx

#endif
