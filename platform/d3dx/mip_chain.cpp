// The mip chain of a texture: the number and sizes of its levels, each made from the one above by a
// box filter.
#include "platform/d3dx/mip_chain.h"

namespace d3dx {

UINT FullMipLevelCount(UINT width, UINT height) {
    UINT largest = width > height ? width : height;
    UINT levels = 0;
    while (largest > 0) {
        ++levels;
        largest >>= 1;
    }
    return levels;
}

UINT MipLevelSize(UINT size, UINT level) {
    if (level >= 32) return 1;
    const UINT reduced = size >> level;
    return reduced > 0 ? reduced : 1;
}

namespace {

// Source columns [begin, end) that feed column `x` of a level `nextSize` wide made from one
// `size` wide.
void SourceSpan(UINT x, UINT size, UINT nextSize, UINT* begin, UINT* end) {
    *begin = 2 * x;
    *end = (x + 1 == nextSize) ? size : 2 * x + 2;
}

DWORD AverageBlock(const TexelImage& source, UINT x0, UINT x1, UINT y0, UINT y1) {
    UINT a = 0, r = 0, g = 0, b = 0;
    for (UINT y = y0; y < y1; ++y) {
        const DWORD* row = source.Row(y);
        for (UINT x = x0; x < x1; ++x) {
            a += Alpha(row[x]);
            r += Red(row[x]);
            g += Green(row[x]);
            b += Blue(row[x]);
        }
    }
    const UINT count = (x1 - x0) * (y1 - y0);
    const UINT half = count / 2;
    return Argb((a + half) / count, (r + half) / count, (g + half) / count, (b + half) / count);
}

// The common case of AverageBlock, a whole 2 x 2 block, with the same rounding: two channels at a
// time, each in 16 bits of its own (four sums of 255 and the 2 added for rounding need 10).
DWORD AverageFour(DWORD p, DWORD q, DWORD r, DWORD t) {
    constexpr DWORD lanes = 0x00FF00FFu;
    const DWORD redBlue = (p & lanes) + (q & lanes) + (r & lanes) + (t & lanes) + 0x00020002u;
    const DWORD alphaGreen =
        ((p >> 8) & lanes) + ((q >> 8) & lanes) + ((r >> 8) & lanes) + ((t >> 8) & lanes) + 0x00020002u;
    return ((redBlue >> 2) & lanes) | (((alphaGreen >> 2) & lanes) << 8);
}

}  // namespace

bool MakeNextMipLevel(const TexelImage& source, MipFilter filter, TexelImage* next) {
    const UINT nextWidth = MipLevelSize(source.width, 1);
    const UINT nextHeight = MipLevelSize(source.height, 1);
    if (!next->Allocate(nextWidth, nextHeight)) return false;
    for (UINT y = 0; y < nextHeight; ++y) {
        UINT y0, y1;
        SourceSpan(y, source.height, nextHeight, &y0, &y1);
        DWORD* out = next->Row(y);
        const DWORD* top = source.Row(y0);
        const DWORD* bottom = y1 - y0 == 2 ? source.Row(y0 + 1) : nullptr;
        UINT x = 0;
        if (filter == MipFilter::Box && bottom != nullptr) {
            // Whole 2 x 2 blocks up to the last column, which may fold in a third one.
            for (; x + 1 < nextWidth; ++x) {
                out[x] = AverageFour(top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]);
            }
        }
        for (; x < nextWidth; ++x) {
            UINT x0, x1;
            SourceSpan(x, source.width, nextWidth, &x0, &x1);
            if (filter == MipFilter::Point) {
                out[x] = top[x0];
            } else if (bottom != nullptr && x1 - x0 == 2) {
                out[x] = AverageFour(top[x0], top[x0 + 1], bottom[x0], bottom[x0 + 1]);
            } else {
                out[x] = AverageBlock(source, x0, x1, y0, y1);
            }
        }
    }
    return true;
}

}  // namespace d3dx
