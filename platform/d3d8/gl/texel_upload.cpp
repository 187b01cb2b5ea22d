// Texels converted to R, G, B, A bytes on their way to an ES texture, by the format's row of
// platform/com/pixel_formats.h.
#include "platform/d3d8/gl/texel_upload.h"

#include "platform/com/pixel_formats.h"
#include "platform/d3d8/gl/gl_dialect.h"

namespace d3d8gl {

bool ConvertsOnUpload(const ColorFormat& format) {
    return glEs && format.pixelFormat == GL_RGBA && format.pixelType == GL_UNSIGNED_BYTE;
}

namespace {

// A8R8G8B8 and X8R8G8B8: 8-bit colours at bits 16, 8 and 0 of a little-endian word, alpha 8 bits at
// 24 or none.
bool IsEightBitArgb(const formats::PixelFormat& pixel) {
    const auto at = [](const formats::Channel& c, unsigned shift) { return c.bits == 8 && c.shift == shift; };
    return pixel.bytesPerPixel == 4 && !pixel.luminance && at(pixel.red, 16) && at(pixel.green, 8) &&
           at(pixel.blue, 0) && (pixel.alpha.bits == 0 || at(pixel.alpha, 24));
}

// A word at a time: red and blue trade places, alpha is kept or set.
void ConvertEightBitArgb(bool alpha, const BYTE* rows, std::size_t pitch, UINT width, UINT height,
                         BYTE* out) {
    const DWORD opaque = alpha ? 0 : 0xFF000000u;
    for (UINT y = 0; y < height; ++y) {
        const BYTE* in = rows + y * pitch;
        for (UINT x = 0; x < width; ++x, in += 4, out += 4) {
            const DWORD v = static_cast<DWORD>(in[0]) | static_cast<DWORD>(in[1]) << 8 |
                            static_cast<DWORD>(in[2]) << 16 | static_cast<DWORD>(in[3]) << 24;
            const DWORD rgba = ((v >> 16) & 0xFFu) | (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | opaque;
            out[0] = static_cast<BYTE>(rgba);
            out[1] = static_cast<BYTE>(rgba >> 8);
            out[2] = static_cast<BYTE>(rgba >> 16);
            out[3] = static_cast<BYTE>(rgba >> 24);
        }
    }
}

}  // namespace

void ConvertToRgba(const ColorFormat& format, const BYTE* rows, std::size_t pitch, UINT width, UINT height,
                   BYTE* out) {
    const formats::PixelFormat* pixel = formats::Find(format.format);
    if (pixel == nullptr) return;
    if (IsEightBitArgb(*pixel)) {
        ConvertEightBitArgb(pixel->alpha.bits != 0, rows, pitch, width, height, out);
        return;
    }
    const std::size_t size = pixel->bytesPerPixel;
    for (UINT y = 0; y < height; ++y) {
        const BYTE* in = rows + y * pitch;
        for (UINT x = 0; x < width; ++x, in += size, out += 4) formats::ToRgba(*pixel, in, out);
    }
}

}  // namespace d3d8gl
