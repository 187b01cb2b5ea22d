#include "platform/d3dx/ycbcr_texels.h"

#include <cstdint>

namespace d3dx {

namespace {

// R = Y + 1.402 (Cr - 128), G = Y - 0.34414 (Cb - 128) - 0.71414 (Cr - 128), B = Y + 1.772 (Cb - 128),
// in 16-bit fixed point, each product rounded as libjpeg rounds it (G's sum once), then clamped.
constexpr int scaleBits = 16;
constexpr std::int32_t oneHalf = std::int32_t{1} << (scaleBits - 1);

constexpr std::int32_t Fix(double x) { return static_cast<std::int32_t>(x * (1 << scaleBits) + 0.5); }

struct Tables {
    int crToR[256] = {};
    int cbToB[256] = {};
    std::int32_t crToG[256] = {};
    std::int32_t cbToG[256] = {};
};

constexpr Tables MakeTables() {
    Tables tables;
    for (int i = 0; i < 256; ++i) {
        const std::int32_t x = i - 128;
        tables.crToR[i] = static_cast<int>((Fix(1.40200) * x + oneHalf) >> scaleBits);
        tables.cbToB[i] = static_cast<int>((Fix(1.77200) * x + oneHalf) >> scaleBits);
        tables.crToG[i] = -Fix(0.71414) * x;
        tables.cbToG[i] = -Fix(0.34414) * x + oneHalf;
    }
    return tables;
}

constexpr Tables tables = MakeTables();

DWORD Clamp(int value) { return static_cast<DWORD>(value < 0 ? 0 : (value > 255 ? 255 : value)); }

}  // namespace

void YcbcrToTexels(const YcbcrPlane& y, const YcbcrPlane& cb, const YcbcrPlane& cr, UINT width, UINT height,
                   DWORD* texels) {
    for (UINT row = 0; row < height; ++row) {
        const unsigned char* luma = y.samples + row * y.stride;
        const unsigned char* blue = cb.samples + row * cb.stride;
        const unsigned char* red = cr.samples + row * cr.stride;
        DWORD* out = texels + static_cast<std::size_t>(row) * width;
        for (UINT x = 0; x < width; ++x) {
            const int l = luma[x * y.step];
            const int b = blue[x * cb.step];
            const int r = red[x * cr.step];
            const int g = static_cast<int>((tables.cbToG[b] + tables.crToG[r]) >> scaleBits);
            out[x] = 0xFF000000u | Clamp(l + tables.crToR[r]) << 16 | Clamp(l + g) << 8 |
                     Clamp(l + tables.cbToB[b]);
        }
    }
}

}  // namespace d3dx
