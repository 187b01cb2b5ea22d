// Scaling a picture to the texture's size: box where it shrinks, bilinear where it grows.
#include "platform/d3dx/texture_resize.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using d3dx::Argb;
using d3dx::ResizeFilter;
using d3dx::TexelImage;

// A one-row image whose width is the number of texels given, so the cases below scale along x
// only.
TexelImage Row(const std::vector<DWORD>& texels) {
    TexelImage image;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns an image.
    EXPECT_TRUE(image.Allocate(static_cast<UINT>(texels.size()), 1));
    for (UINT x = 0; x < image.width; ++x) image.At(x, 0) = texels[x];
    return image;
}

// Reads width * height texels in one run, row after row, which relies on rows being stored without
// padding.
std::vector<DWORD> Texels(const TexelImage& image) {
    return std::vector<DWORD>(image.texels.get(), image.texels.get() + image.width * image.height);
}

DWORD Red(UINT r) { return Argb(255, r, 0, 0); }

TEST(TextureResize, ScalesEachAxisWithTheFilterAsked) {
    struct Case {
        const char* name;
        std::vector<DWORD> source;
        UINT width;
        ResizeFilter filter;
        std::vector<DWORD> expected;
    } cases[] = {
        {"box halves", {Red(0), Red(100), Red(200), Red(50)}, 2, ResizeFilter::Smooth, {Red(50), Red(125)}},
        // 3 -> 2: each texel covers 1.5 source texels: (0 + 90 / 2) / 1.5 and (90 / 2 + 180) / 1.5
        {"box by 1.5", {Red(0), Red(90), Red(180)}, 2, ResizeFilter::Smooth, {Red(30), Red(150)}},
        // 2 -> 4: centres at -0.25 (clamped), 0.25, 0.75, 1.25 (clamped) of the source
        {"bilinear doubles",
         {Red(0), Red(200)},
         4,
         ResizeFilter::Smooth,
         {Red(0), Red(50), Red(150), Red(200)}},
        {"alpha too",
         {Argb(255, 0, 0, 0), Argb(0, 0, 0, 0)},
         4,
         ResizeFilter::Smooth,
         {Argb(255, 0, 0, 0), Argb(191, 0, 0, 0), Argb(64, 0, 0, 0), Argb(0, 0, 0, 0)}},
        {"point", {Red(1), Red(2), Red(3), Red(4)}, 2, ResizeFilter::Point, {Red(2), Red(4)}},
        {"none pads with transparent black", {Red(1), Red(2)}, 3, ResizeFilter::None, {Red(1), Red(2), 0}},
        {"same size", {Red(9), Red(8)}, 2, ResizeFilter::Smooth, {Red(9), Red(8)}},
    };
    for (const Case& c : cases) {
        TexelImage result;
        ASSERT_TRUE(d3dx::ResizeImage(Row(c.source), c.width, 1, c.filter, &result)) << c.name;
        EXPECT_EQ(result.width, c.width) << c.name;
        EXPECT_EQ(result.height, 1u) << c.name;
        EXPECT_EQ(Texels(result), c.expected) << c.name;
    }
}

TEST(TextureResize, GrowsToThePowerOfTwoAboveAnOddPicture) {
    // 3 x 5 -> 4 x 8, as on a device that needs powers of two; a flat picture stays flat.
    TexelImage source;
    ASSERT_TRUE(source.Allocate(3, 5));
    // 15 is 3 * 5, the whole source. The four channels differ, so swapped channels would show, as
    // would filter weights that do not sum to one.
    for (UINT i = 0; i < 15; ++i) source.texels[i] = 0xFF336699u;
    TexelImage result;
    ASSERT_TRUE(d3dx::ResizeImage(source, 4, 8, ResizeFilter::Smooth, &result));
    // Fatal size checks come first, since an empty result would let the loop below pass without
    // comparing anything.
    ASSERT_EQ(result.width, 4u);
    ASSERT_EQ(result.height, 8u);
    for (DWORD texel : Texels(result)) EXPECT_EQ(texel, 0xFF336699u);
}

TEST(TextureResize, NoneKeepsThePictureAtTheTopLeft) {
    TexelImage source = Row({Red(5), Red(6)});
    TexelImage result;
    ASSERT_TRUE(d3dx::ResizeImage(source, 2, 2, ResizeFilter::None, &result));
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Texels(result), (std::vector<DWORD>{Red(5), Red(6), 0, 0}));
}

}  // namespace
