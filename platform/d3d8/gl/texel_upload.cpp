/*
 * Rewrites rows of Direct3D texels as tightly packed RGBA bytes for OpenGL ES. ConvertsOnUpload
 * tells whether a format takes this path, and ConvertToRgba then walks the source rows, converting
 * one texel at a time according to its Direct3D format.
 */
#include "platform/d3d8/gl/texel_upload.h"

#include "platform/d3d8/gl/gl_dialect.h"

namespace d3d8gl {

namespace {

// An n-bit channel widened to 8 bits, as the sampler widens it (bit replication).
BYTE Widen(unsigned value, int bits) {
    // Refilling the low bits from the top ones makes full intensity reach 255: for 5 bits, 31
    // gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
    const unsigned wide = value << (8 - bits);
    return static_cast<BYTE>(wide | (wide >> bits));
}

// The 16 bits of a 2-byte texel (read only for those: a 1-byte texel has no second byte).
unsigned Sixteen(const BYTE* in) { return static_cast<unsigned>(in[0] | (in[1] << 8)); }

void ConvertTexel(D3DFORMAT format, const BYTE* in, BYTE* out) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            // The source bytes lie in memory as blue, green, red, alpha, so red and blue trade
            // places.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = format == D3DFMT_A8R8G8B8 ? in[3] : 255;
            break;
        case D3DFMT_A1R5G5B5:
        case D3DFMT_X1R5G5B5: {
            const unsigned sixteen = Sixteen(in);
            out[0] = Widen((sixteen >> 10) & 31, 5);
            out[1] = Widen((sixteen >> 5) & 31, 5);
            out[2] = Widen(sixteen & 31, 5);
            // The top bit is the whole alpha, 0 or 255; the X format ignores it and is opaque.
            out[3] = format == D3DFMT_X1R5G5B5 || (sixteen & 0x8000) != 0 ? 255 : 0;
            break;
        }
        case D3DFMT_A4R4G4B4: {
            const unsigned sixteen = Sixteen(in);
            out[0] = Widen((sixteen >> 8) & 15, 4);
            out[1] = Widen((sixteen >> 4) & 15, 4);
            out[2] = Widen(sixteen & 15, 4);
            out[3] = Widen(sixteen >> 12, 4);
            break;
        }
        case D3DFMT_A8:
            // An alpha-only texel gets black as its colour.
            out[0] = out[1] = out[2] = 0;
            out[3] = in[0];
            break;
        case D3DFMT_L8:
            out[0] = out[1] = out[2] = in[0];
            out[3] = 255;
            break;
        default:
            out[0] = out[1] = out[2] = 0;
            out[3] = 255;
            break;
    }
}

}  // namespace

bool ConvertsOnUpload(const ColorFormat& format) {
    return glEs && format.pixelFormat == GL_RGBA && format.pixelType == GL_UNSIGNED_BYTE;
}

// `out` needs width * height * 4 bytes. Source rows advance by `pitch`, so padding at their ends
// is skipped, while the output has none.
void ConvertToRgba(const ColorFormat& format, const BYTE* rows, std::size_t pitch, UINT width, UINT height,
                   BYTE* out) {
    const std::size_t size = static_cast<std::size_t>(format.bytesPerPixel);
    for (UINT y = 0; y < height; ++y) {
        const BYTE* in = rows + y * pitch;
        for (UINT x = 0; x < width; ++x, in += size, out += 4) ConvertTexel(format.format, in, out);
    }
}

}  // namespace d3d8gl
