// Scaling a picture to the texture's size with a box filter, when the two differ.
#include "platform/d3dx/texture_resize.h"

#include <cmath>

namespace d3dx {

namespace {

// Calls tap(sourceIndex, weight) for every source texel that feeds texel `i` of an axis scaled
// from `sourceSize` to `size`; the weights add up to 1 (or to nothing outside the picture with
// ResizeFilter::None).
template <typename Tap>
void ForEachTap(UINT i, UINT sourceSize, UINT size, ResizeFilter filter, Tap tap) {
    if (filter == ResizeFilter::None) {
        if (i < sourceSize) tap(i, 1.0);
        return;
    }
    if (sourceSize == size) {
        tap(i, 1.0);
        return;
    }
    const double scale = static_cast<double>(sourceSize) / size;
    if (filter == ResizeFilter::Point) {
        UINT s = static_cast<UINT>((i + 0.5) * scale);
        tap(s < sourceSize ? s : sourceSize - 1, 1.0);
        return;
    }
    if (sourceSize > size) {
        const double begin = i * scale;
        const double end = (i + 1) * scale;
        UINT last = static_cast<UINT>(std::ceil(end));
        if (last > sourceSize) last = sourceSize;
        for (UINT s = static_cast<UINT>(begin); s < last; ++s) {
            const double overlap = std::fmin(end, s + 1.0) - std::fmax(begin, static_cast<double>(s));
            if (overlap > 0) tap(s, overlap / scale);
        }
        return;
    }
    double centre = (i + 0.5) * scale - 0.5;
    if (centre < 0) centre = 0;
    UINT s0 = static_cast<UINT>(centre);
    if (s0 >= sourceSize) s0 = sourceSize - 1;
    const UINT s1 = s0 + 1 < sourceSize ? s0 + 1 : s0;
    const double fraction = centre - s0;
    tap(s0, 1.0 - fraction);
    if (fraction > 0) tap(s1, fraction);
}

struct Accumulator {
    double a = 0, r = 0, g = 0, b = 0;
    void Add(DWORD c, double weight) {
        a += Alpha(c) * weight;
        r += Red(c) * weight;
        g += Green(c) * weight;
        b += Blue(c) * weight;
    }
    static UINT Channel(double v) {
        if (v <= 0) return 0;
        if (v >= 255) return 255;
        return static_cast<UINT>(v + 0.5);
    }
    DWORD Result() const { return Argb(Channel(a), Channel(r), Channel(g), Channel(b)); }
};

}  // namespace

bool ResizeImage(const TexelImage& source, UINT width, UINT height, ResizeFilter filter, TexelImage* result) {
    // Across first, into a picture of the new width and the old height; then down.
    TexelImage across;
    if (!across.Allocate(width, source.height)) return false;
    for (UINT y = 0; y < source.height; ++y) {
        const DWORD* in = source.Row(y);
        DWORD* out = across.Row(y);
        for (UINT x = 0; x < width; ++x) {
            Accumulator sum;
            ForEachTap(x, source.width, width, filter, [&](UINT s, double w) { sum.Add(in[s], w); });
            out[x] = sum.Result();
        }
    }
    if (!result->Allocate(width, height)) return false;
    for (UINT y = 0; y < height; ++y) {
        DWORD* out = result->Row(y);
        for (UINT x = 0; x < width; ++x) {
            Accumulator sum;
            ForEachTap(y, source.height, height, filter,
                       [&](UINT s, double w) { sum.Add(across.At(x, s), w); });
            out[x] = sum.Result();
        }
    }
    return true;
}

}  // namespace d3dx
