// Texels on their way to an ES texture (gl_dialect.h): the formats ES cannot take as Direct3D
// lays them out are converted to R, G, B, A bytes, with alpha 255 where the format has none.
#ifndef LUMAVETH_PLATFORM_D3D8_GL_TEXEL_UPLOAD_H
#define LUMAVETH_PLATFORM_D3D8_GL_TEXEL_UPLOAD_H

#include <cstddef>

#include "platform/d3d8/gl/conversions.h"

namespace d3d8gl {

// Whether texels of this format are converted before they go to OpenGL.
bool ConvertsOnUpload(const ColorFormat& format);

// Converts width x height texels of rows `pitch` bytes apart into tightly packed RGBA bytes at out
// (width * height * 4 bytes).
void ConvertToRgba(const ColorFormat& format, const BYTE* rows, std::size_t pitch, UINT width, UINT height,
                   BYTE* out);

}  // namespace d3d8gl

#endif
