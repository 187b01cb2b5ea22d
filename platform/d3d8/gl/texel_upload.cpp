// Texels converted to R, G, B, A bytes on their way to an ES texture, by the format's row of
// platform/com/pixel_formats.h.
#include "platform/d3d8/gl/texel_upload.h"

#include "platform/com/pixel_formats.h"
#include "platform/d3d8/gl/gl_dialect.h"

namespace d3d8gl {

bool ConvertsOnUpload(const ColorFormat& format) {
    return glEs && format.pixelFormat == GL_RGBA && format.pixelType == GL_UNSIGNED_BYTE;
}

void ConvertToRgba(const ColorFormat& format, const BYTE* rows, std::size_t pitch, UINT width, UINT height,
                   BYTE* out) {
    const formats::PixelFormat* pixel = formats::Find(format.format);
    if (pixel == nullptr) return;
    const std::size_t size = pixel->bytesPerPixel;
    for (UINT y = 0; y < height; ++y) {
        const BYTE* in = rows + y * pitch;
        for (UINT x = 0; x < width; ++x, in += size, out += 4) formats::ToRgba(*pixel, in, out);
    }
}

}  // namespace d3d8gl
