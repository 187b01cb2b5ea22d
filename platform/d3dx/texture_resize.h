// Scaling a picture to the texture's size, when that differs from the file's (a size asked for by
// the caller, or the next power of two on a device that needs one).
#ifndef LUMAVETH_PLATFORM_D3DX_TEXTURE_RESIZE_H
#define LUMAVETH_PLATFORM_D3DX_TEXTURE_RESIZE_H

#include "platform/d3dx/texture_image.h"

namespace d3dx {

enum class ResizeFilter {
    None,    // no scaling: the picture is copied to the top-left corner, the rest is transparent black
    Point,   // nearest texel
    Smooth,  // box (area average) where a dimension shrinks, bilinear where it grows
};

// Scales `source` to width x height into `result` (reallocated), channel by channel, alpha
// included; each axis is handled on its own. False when memory runs out.
bool ResizeImage(const TexelImage& source, UINT width, UINT height, ResizeFilter filter, TexelImage* result);

}  // namespace d3dx

#endif
