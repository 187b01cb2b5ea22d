// The mip chain: how many levels, their sizes, and the averaging rule (rounding, odd sizes, alpha).
#include "platform/d3dx/mip_chain.h"

#include <gtest/gtest.h>

namespace {

using d3dx::Argb;
using d3dx::TexelImage;

// Builds small images from a formula, halves them with MakeNextMipLevel and compares the texels
// with means worked out by hand. MakeImage calls a plain function pointer for the texels, so the
// lambdas passed to it cannot capture anything. Chains are made one level at a time, each from the
// level before it, so rounding in one level carries into the next. Two further tests check the
// arithmetic of level counts and sizes without any image.
TexelImage MakeImage(UINT width, UINT height, DWORD (*texel)(UINT x, UINT y)) {
    TexelImage image;
    // An EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a function
    // that returns an image.
    EXPECT_TRUE(image.Allocate(width, height));
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x) image.At(x, y) = texel(x, y);
    return image;
}

TEST(MipChain, LevelCountIsACompleteChainDownToOneByOne) {
    struct Case {
        // The longer side sets the count: 3 x 5 goes 5, 2, 1 and has 3 levels, 1 x 7 goes 7, 3, 1.
        // An empty picture has none.
        UINT width, height, levels;
    } cases[] = {{256, 128, 9}, {3, 5, 3}, {1, 1, 1}, {2048, 1024, 12}, {1, 7, 3}, {8, 8, 4}, {0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(d3dx::FullMipLevelCount(c.width, c.height), c.levels) << c.width << "x" << c.height;
    }
}

TEST(MipChain, LevelSizesHalveAndStopAtOne) {
    EXPECT_EQ(d3dx::MipLevelSize(256, 8), 1u);
    // 128 >> 8 is 0, so the size has to be raised to 1.
    EXPECT_EQ(d3dx::MipLevelSize(128, 8), 1u);
    EXPECT_EQ(d3dx::MipLevelSize(5, 1), 2u);
    EXPECT_EQ(d3dx::MipLevelSize(3, 1), 1u);
    // Shifting a 32-bit value by 40 is undefined in C++, so a level this deep needs its own answer
    // and not a bare shift.
    EXPECT_EQ(d3dx::MipLevelSize(1, 40), 1u);
}

TEST(MipChain, BoxAveragesAllFourChannelsRoundedToNearest) {
    // alpha 255,255,0,0 -> 127.5 -> 128; red 10..13 -> 11.5 -> 12; green 127.5 -> 128; blue 0.5 -> 1
    TexelImage top = MakeImage(2, 2, [](UINT x, UINT y) -> DWORD {
        return y == 0 ? Argb(255, 10 + x, 0, 1) : Argb(0, 12 + x, 255, 0);
    });
    TexelImage next;
    ASSERT_TRUE(d3dx::MakeNextMipLevel(top, d3dx::MipFilter::Box, &next));
    ASSERT_EQ(next.width, 1u);
    ASSERT_EQ(next.height, 1u);
    EXPECT_EQ(next.At(0, 0), Argb(128, 12, 128, 1));
}

TEST(MipChain, OddSizesFoldTheLastColumnAndRowIntoTheLastBlock) {
    // red = 10x + 40y on 3 x 5: level 1 is 1 x 2, level 2 is 1 x 1.
    TexelImage level0 =
        MakeImage(3, 5, [](UINT x, UINT y) -> DWORD { return Argb(255, 10 * x + 40 * y, 0, 0); });
    TexelImage level1, level2;
    ASSERT_TRUE(d3dx::MakeNextMipLevel(level0, d3dx::MipFilter::Box, &level1));
    ASSERT_EQ(level1.width, 1u);
    ASSERT_EQ(level1.height, 2u);
    // Rows 0-1, columns 0-2: (0+10+20+40+50+60) / 6 = 30. Rows 2-4: 1170 / 9 = 130.
    EXPECT_EQ(level1.At(0, 0), Argb(255, 30, 0, 0));
    EXPECT_EQ(level1.At(0, 1), Argb(255, 130, 0, 0));
    ASSERT_TRUE(d3dx::MakeNextMipLevel(level1, d3dx::MipFilter::Box, &level2));
    ASSERT_EQ(level2.width, 1u);
    ASSERT_EQ(level2.height, 1u);
    // (30 + 130) / 2 = 80: the two texels count equally, though one stands for six texels of level
    // 0 and the other for nine.
    EXPECT_EQ(level2.At(0, 0), Argb(255, 80, 0, 0));
}

TEST(MipChain, AnEvenSizeNextToAnOddOneUsesPlainPairs) {
    // 4 x 3: columns pair up (0-1, 2-3), the three rows fold into one.
    TexelImage top = MakeImage(4, 3, [](UINT x, UINT y) -> DWORD { return Argb(255, 0, 20 * x, 30 * y); });
    TexelImage next;
    ASSERT_TRUE(d3dx::MakeNextMipLevel(top, d3dx::MipFilter::Box, &next));
    ASSERT_EQ(next.width, 2u);
    ASSERT_EQ(next.height, 1u);
    EXPECT_EQ(next.At(0, 0), Argb(255, 0, 10, 30));
    // Columns 2 and 3 hold green 40 and 60, mean 50; blue is the mean of 0, 30 and 60.
    EXPECT_EQ(next.At(1, 0), Argb(255, 0, 50, 30));
}

TEST(MipChain, PointTakesTheTopLeftTexelOfEachBlock) {
    TexelImage top = MakeImage(3, 5, [](UINT x, UINT y) -> DWORD { return Argb(255, x, y, 7); });
    TexelImage next;
    ASSERT_TRUE(d3dx::MakeNextMipLevel(top, d3dx::MipFilter::Point, &next));
    ASSERT_EQ(next.width, 1u);
    ASSERT_EQ(next.height, 2u);
    EXPECT_EQ(next.At(0, 0), Argb(255, 0, 0, 7));
    // The second block starts at row 2, so green is 2, although the block reaches down to row 4.
    EXPECT_EQ(next.At(0, 1), Argb(255, 0, 2, 7));
}

}  // namespace
