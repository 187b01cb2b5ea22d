// The mipmap chain of a texture: how many levels, how large each is, and how each level is made
// from the one above it.
//
// Rule for odd sizes: level n+1 is max(1, floor(size / 2)) in each direction. Every texel of the
// new level averages the 2 x 2 block at (2x, 2y) of the level above; where that level's width
// (height) is odd, the last column (row) of the new level also takes in the last source column
// (row), so its blocks are 3 wide (high) and no source texel is left out. A dimension of 1 stays
// 1 and averages only along the other one. All four channels are averaged, alpha included, and
// each average is rounded to the nearest integer (halves round up).
#ifndef LUMAVETH_PLATFORM_D3DX_MIP_CHAIN_H
#define LUMAVETH_PLATFORM_D3DX_MIP_CHAIN_H

#include "platform/d3dx/texture_image.h"

namespace d3dx {

enum class MipFilter {
    Point,  // the texel at (2x, 2y)
    Box,    // the average of the block described above
};

// Levels of a complete chain down to 1 x 1: floor(log2(max(width, height))) + 1; 0 for an empty size.
UINT FullMipLevelCount(UINT width, UINT height);

// The size of one dimension at a level: max(1, size >> level).
UINT MipLevelSize(UINT size, UINT level);

// Makes the level below `source` into `next` (which is reallocated). False when memory runs out.
bool MakeNextMipLevel(const TexelImage& source, MipFilter filter, TexelImage* next);

}  // namespace d3dx

#endif
