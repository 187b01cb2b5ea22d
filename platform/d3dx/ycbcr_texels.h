// JFIF's YCbCr to RGB as libjpeg computes it: for a decoder that hands over a picture's three planes
// at full size, the texels libjpeg's own RGB output has.
#ifndef LUMAVETH_PLATFORM_D3DX_YCBCR_TEXELS_H
#define LUMAVETH_PLATFORM_D3DX_YCBCR_TEXELS_H

#include <windows.h>

#include <cstddef>

namespace d3dx {

// One component's samples: row y, column x at samples[y * stride + x].
struct YcbcrPlane {
    const unsigned char* samples = nullptr;
    std::size_t stride = 0;
};

// Writes width x height opaque A8R8G8B8 texels, rows top-down, from luma and the two chroma
// components at the same size.
void YcbcrToTexels(const YcbcrPlane& y, const YcbcrPlane& cb, const YcbcrPlane& cr, UINT width, UINT height,
                   DWORD* texels);

}  // namespace d3dx

#endif
