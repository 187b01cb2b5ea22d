// A picture held in memory while a texture is being made: A8R8G8B8 texels (alpha in the top
// byte, as D3DCOLOR), rows top-down and packed without padding.
#ifndef LUMAVETH_PLATFORM_D3DX_TEXTURE_IMAGE_H
#define LUMAVETH_PLATFORM_D3DX_TEXTURE_IMAGE_H

#include <windows.h>

#include <cstddef>
#include <memory>

namespace d3dx {

struct TexelImage {
    UINT width = 0;
    UINT height = 0;
    std::unique_ptr<DWORD[]> texels;

    // Makes room for width x height texels (contents undefined). False when the size is zero,
    // overflows, or the memory cannot be had; the image is then empty.
    bool Allocate(UINT newWidth, UINT newHeight);
    void Reset();

    DWORD* Row(UINT y) { return texels.get() + static_cast<std::size_t>(y) * width; }
    const DWORD* Row(UINT y) const { return texels.get() + static_cast<std::size_t>(y) * width; }
    DWORD& At(UINT x, UINT y) { return Row(y)[x]; }
    DWORD At(UINT x, UINT y) const { return Row(y)[x]; }
};

// Channel access on A8R8G8B8 values.
inline UINT Alpha(DWORD c) { return (c >> 24) & 0xFF; }
inline UINT Red(DWORD c) { return (c >> 16) & 0xFF; }
inline UINT Green(DWORD c) { return (c >> 8) & 0xFF; }
inline UINT Blue(DWORD c) { return c & 0xFF; }
inline DWORD Argb(UINT a, UINT r, UINT g, UINT b) { return (a << 24) | (r << 16) | (g << 8) | b; }

}  // namespace d3dx

#endif
