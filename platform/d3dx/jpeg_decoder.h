// JPEG (JFIF) pictures in memory decoded into A8R8G8B8 texels: by libjpeg-turbo on Linux, by the
// Windows Imaging Component on Windows, by the browser's image decoder in the web build, after
// the file's structure is checked (jpeg_source.h).
//
// Handles baseline and progressive files, greyscale, YCbCr and RGB, and CMYK/YCCK (plain and as
// Adobe applications write it, with inverted values). Every decoder error comes back as a failed
// result, never as an exit of the process. With libjpeg, corrupt-data warnings (a truncated file,
// bytes where a marker belongs, a bad Huffman code) count as errors too, since libjpeg would go on
// with a partly grey picture; nothing is printed. WIC refuses truncated files but decodes corrupt
// scan data as best it can, and it has no scan limit.
#ifndef LUMAVETH_PLATFORM_D3DX_JPEG_DECODER_H
#define LUMAVETH_PLATFORM_D3DX_JPEG_DECODER_H

#include "platform/d3dx/texture_image.h"

#include <cstddef>

namespace d3dx {

struct JpegLimits {
    UINT maxWidth = 8192;
    UINT maxHeight = 8192;
    // Progressive files with more scans than this are refused, so that a crafted file cannot
    // keep the decoder busy for minutes (libjpeg; WIC offers no such limit).
    int maxScans = 1000;
};

struct JpegInfo {
    UINT width = 0;
    UINT height = 0;
    bool greyscale = false;
};

// Decodes a whole JPEG file held in memory. The picture's size is checked against `limits` as
// soon as the header has been read, before the picture's memory is taken.
// Results: D3D_OK; D3DXERR_INVALIDDATA for anything that is not a complete, sound JPEG file or
// is larger than the limits; E_OUTOFMEMORY. On failure `image` is left empty.
HRESULT DecodeJpeg(const BYTE* bytes, std::size_t size, const JpegLimits& limits, TexelImage* image,
                   JpegInfo* info);

}  // namespace d3dx

#endif
