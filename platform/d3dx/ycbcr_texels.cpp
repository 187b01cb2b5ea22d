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
    unsigned char limit[1024] = {};  // at v + 256: v clamped to 0..255, for v from -256 to 767
    int crToR[256] = {};
    int cbToB[256] = {};
    std::int32_t crToG[256] = {};
    std::int32_t cbToG[256] = {};
};

Tables MakeTables() {
    Tables tables;
    for (int v = -256; v < 768; ++v) {
        tables.limit[v + 256] = static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
    for (int i = 0; i < 256; ++i) {
        const std::int32_t x = i - 128;
        tables.crToR[i] = static_cast<int>((Fix(1.40200) * x + oneHalf) >> scaleBits);
        tables.cbToB[i] = static_cast<int>((Fix(1.77200) * x + oneHalf) >> scaleBits);
        tables.crToG[i] = -Fix(0.71414) * x;
        tables.cbToG[i] = -Fix(0.34414) * x + oneHalf;
    }
    return tables;
}

// Made when first asked for: as data, they would weigh on the page's download.
const Tables& TheTables() {
    static const Tables tables = MakeTables();
    return tables;
}

}  // namespace

void YcbcrToTexels(const YcbcrPlane& y, const YcbcrPlane& cb, const YcbcrPlane& cr, UINT width, UINT height,
                   DWORD* texels) {
    const Tables& tables = TheTables();
    const unsigned char* limit = tables.limit + 256;
    for (UINT row = 0; row < height; ++row) {
        const unsigned char* luma = y.samples + row * y.stride;
        const unsigned char* blue = cb.samples + row * cb.stride;
        const unsigned char* red = cr.samples + row * cr.stride;
        DWORD* out = texels + static_cast<std::size_t>(row) * width;
        for (UINT x = 0; x < width; ++x) {
            const int l = luma[x], b = blue[x], r = red[x];
            const int g = static_cast<int>((tables.cbToG[b] + tables.crToG[r]) >> scaleBits);
            out[x] = 0xFF000000u | DWORD{limit[l + tables.crToR[r]]} << 16 | DWORD{limit[l + g]} << 8 |
                     limit[l + tables.cbToB[b]];
        }
    }
}

}  // namespace d3dx
