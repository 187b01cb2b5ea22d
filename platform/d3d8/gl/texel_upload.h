// Texels on their way to an ES texture (gl_dialect.h): the formats ES cannot take as Direct3D
// lays them out are converted to R, G, B, A bytes, with alpha 255 where the format has none.
#ifndef LUMAVETH_PLATFORM_D3D8_GL_TEXEL_UPLOAD_H
#define LUMAVETH_PLATFORM_D3D8_GL_TEXEL_UPLOAD_H

#include <cstddef>

#include "platform/d3d8/gl/conversions.h"

namespace d3d8gl {

// Whether texels of this format are converted before they go to OpenGL.
bool ConvertsOnUpload(const ColorFormat& format);

// What the shader does to a texel sampled from a texture of this format: nothing (the desktop
// dialect's texture swizzles, or texels converted on upload), or, for the ES dialect's A8R8G8B8
// and X8R8G8B8 uploaded as they are, blue and red back in place, with alpha 1 for X8R8G8B8.
enum class TexelOrder : int { asSampled = 0, bgra = 1, bgrOne = 2 };
TexelOrder TexelOrderInShader(const ColorFormat& format);

// Converts width x height texels of rows `pitch` bytes apart into tightly packed RGBA bytes at out
// (width * height * 4 bytes).
void ConvertToRgba(const ColorFormat& format, const BYTE* rows, std::size_t pitch, UINT width, UINT height,
                   BYTE* out);

}  // namespace d3d8gl

#endif
