// JPEG (JFIF) pictures in memory decoded into A8R8G8B8 texels: by libjpeg-turbo on Linux, by the
// Windows Imaging Component on Windows, by the browser's image decoder in the web build, after
// the file's structure is checked (jpeg_source.h).
//
// Handles baseline and progressive files, greyscale, YCbCr and RGB, and CMYK/YCCK (plain and as
// Adobe applications write it, with inverted values). Every decoder error comes back as a failed
// result, never as an exit of the process. With libjpeg, corrupt-data warnings (a truncated file,
// bytes where a marker belongs, a bad Huffman code) count as errors too, since libjpeg would go on
// with a partly grey picture; nothing is printed. WIC refuses truncated files but decodes corrupt
// scan data as best it can.
//
// The work of a progressive file grows with its scans times its size: each scan decodes every block
// of the components it names, however little data it holds (an 8192 x 8192 file of 896 scans kept
// libjpeg busy for ten seconds, WIC under Wine for 18 s). The core walks the file's markers first
// (jpeg_structure.h) and refuses one whose scans would decode more blocks than the limits allow, or
// whose markers do not end as a whole file's do, on every platform, before a back end sees it.
#ifndef LUMAVETH_PLATFORM_D3DX_JPEG_DECODER_H
#define LUMAVETH_PLATFORM_D3DX_JPEG_DECODER_H

#include "platform/d3dx/texture_image.h"

#include <cstddef>

namespace d3dx {

struct JpegLimits {
    UINT maxWidth = 8192;
    UINT maxHeight = 8192;
    // Progressive files with more scans than this are refused.
    int maxScans = 1000;
    // All scans together may decode at most maxScanPasses times the picture's area in blocks, plus
    // freeScanBlocks (so that small pictures keep every scan they may have). A progressive file
    // of libjpeg's usual progression decodes 6 times its area (greyscale), 14 times (colour, no
    // subsampling) or 8 times (colour, chroma halved both ways); at 32 the scans of an accepted
    // file cost at most about as long again as an ordinary file of its size (bench/jpeg_work.cpp).
    UINT maxScanPasses = 32;
    UINT freeScanBlocks = 1u << 20;
};

struct JpegInfo {
    UINT width = 0;
    UINT height = 0;
    bool greyscale = false;
};

// Decodes a whole JPEG file held in memory. The picture's size is checked against `limits` as
// soon as the header has been read, before the picture's memory is taken.
// Results: D3D_OK; D3DXERR_INVALIDDATA for anything that is not a complete, sound JPEG file or
// is larger than the limits; E_ABORT when a termination signal arrived during the decoding (the
// Linux back end, which stops at once so that the program can end); E_OUTOFMEMORY. On failure
// `image` is left empty.
HRESULT DecodeJpeg(const BYTE* bytes, std::size_t size, const JpegLimits& limits, TexelImage* image,
                   JpegInfo* info);

}  // namespace d3dx

#endif
