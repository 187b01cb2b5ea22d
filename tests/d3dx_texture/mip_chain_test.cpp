// The mip chain: how many levels, their sizes, and the averaging rule (rounding, odd sizes, alpha).
#include "platform/d3dx/mip_chain.h"

#include <gtest/gtest.h>

namespace {

using d3dx::Argb;
using d3dx::TexelImage;

// Takes a plain function pointer, so the lambdas passed in can't capture anything. The allocation
// is checked with EXPECT because gtest's ASSERT macros return without a value and don't compile in
// a function that returns an image.
TexelImage MakeImage(UINT width, UINT height, DWORD (*texel)(UINT x, UINT y)) {
    TexelImage image;
    EXPECT_TRUE(image.Allocate(width, height));
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x) image.At(x, y) = texel(x, y);
    return image;
}

// The longer side sets the count: 3 x 5 goes 5, 2, 1 and so has three levels, although its width
// is down to 1 after one step. An empty picture has none.
TEST(MipChain, LevelCountIsACompleteChainDownToOneByOne) {
    struct Case {
        UINT width, height, levels;
    } cases[] = {{256, 128, 9}, {3, 5, 3}, {1, 1, 1}, {2048, 1024, 12}, {1, 7, 3}, {8, 8, 4}, {0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(d3dx::FullMipLevelCount(c.width, c.height), c.levels) << c.width << "x" << c.height;
    }
}

TEST(MipChain, LevelSizesHalveAndStopAtOne) {
    // 256 halved eight times is exactly 1, while 128 would reach 0 and is held at 1.
    EXPECT_EQ(d3dx::MipLevelSize(256, 8), 1u);
    EXPECT_EQ(d3dx::MipLevelSize(128, 8), 1u);
    EXPECT_EQ(d3dx::MipLevelSize(5, 1), 2u);
    EXPECT_EQ(d3dx::MipLevelSize(3, 1), 1u);
    // Level 40 is more than the 32 bits of a UINT, where a bare shift would be undefined in C++.
    EXPECT_EQ(d3dx::MipLevelSize(1, 40), 1u);
}

TEST(MipChain, BoxAveragesAllFourChannelsRoundedToNearest) {
    // alpha 255,255,0,0 -> 127.5 -> 128; red 10..13 -> 11.5 -> 12; green 127.5 -> 128; blue 0.5 -> 1
    TexelImage top = MakeImage(2, 2, [](UINT x, UINT y) -> DWORD {
        // Colour is not weighted by alpha: the transparent lower row's reds 12 and 13 count in
        // full, (46 + 2) / 4 = 12.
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
    // (30 + 130) / 2 = 80, from level 1 alone. The mean of all fifteen texels of level 0 would be
    // 90, since the folded block of nine weighs no more here than the block of six.
    EXPECT_EQ(level2.At(0, 0), Argb(255, 80, 0, 0));
}

TEST(MipChain, AnEvenSizeNextToAnOddOneUsesPlainPairs) {
    // 4 x 3: columns pair up (0-1, 2-3), the three rows fold into one.
    TexelImage top = MakeImage(4, 3, [](UINT x, UINT y) -> DWORD { return Argb(255, 0, 20 * x, 30 * y); });
    TexelImage next;
    ASSERT_TRUE(d3dx::MakeNextMipLevel(top, d3dx::MipFilter::Box, &next));
    ASSERT_EQ(next.width, 2u);
    ASSERT_EQ(next.height, 1u);
    // Green is (0 + 20) / 2, blue (0 + 30 + 60) / 3.
    EXPECT_EQ(next.At(0, 0), Argb(255, 0, 10, 30));
    EXPECT_EQ(next.At(1, 0), Argb(255, 0, 50, 30));
}

TEST(MipChain, PointTakesTheTopLeftTexelOfEachBlock) {
    TexelImage top = MakeImage(3, 5, [](UINT x, UINT y) -> DWORD { return Argb(255, x, y, 7); });
    TexelImage next;
    ASSERT_TRUE(d3dx::MakeNextMipLevel(top, d3dx::MipFilter::Point, &next));
    ASSERT_EQ(next.width, 1u);
    ASSERT_EQ(next.height, 2u);
    EXPECT_EQ(next.At(0, 0), Argb(255, 0, 0, 7));
    // The second block starts at row 2; the folded rows 3 and 4 and the columns 1 and 2 have no
    // influence.
    EXPECT_EQ(next.At(0, 1), Argb(255, 0, 2, 7));
}

// Every texel of the next level against the rounded mean of its block, worked out channel by
// channel, over pictures of odd and even sizes whose channels run through the whole range (all 255
// included, where a sum of two channels held in one word would carry into its neighbour).
TEST(MipChain, BoxEqualsTheRoundedMeanOfEachBlockAtAnySize) {
    const UINT sizes[][2] = {{2, 2}, {4, 4}, {5, 3}, {3, 5}, {7, 1}, {1, 6}, {64, 33}, {33, 64}, {130, 2}};
    for (const auto& size : sizes) {
        // Pattern 0 is all ones, 1 is pseudo-random, 2 alternates full and empty texels, which
        // gives means that end in a half.
        for (int pattern = 0; pattern < 3; ++pattern) {
            TexelImage top;
            ASSERT_TRUE(top.Allocate(size[0], size[1]));
            // A fixed seed gives the same picture on each run, so a failure can be repeated.
            unsigned seed = 12345u + static_cast<unsigned>(pattern);
            for (UINT i = 0; i < size[0] * size[1]; ++i) {
                seed = seed * 1103515245u + 12345u;
                // The low bits of such a generator repeat after a few steps, so the high half is
                // mixed into them.
                top.texels[i] = pattern == 0
                                    ? 0xFFFFFFFFu
                                    : (pattern == 1 ? (seed ^ (seed >> 16)) : (i % 2 ? 0xFFFFFFFFu : 0u));
            }
            TexelImage next;
            ASSERT_TRUE(d3dx::MakeNextMipLevel(top, d3dx::MipFilter::Box, &next));
            for (UINT y = 0; y < next.height; ++y) {
                // The last block runs to the picture's edge: of 5 rows, block 1 covers 2 to 4.
                // With a single row it ends at 1, where 2 * y + 2 would read past the picture.
                const UINT y0 = 2 * y, y1 = y + 1 == next.height ? top.height : 2 * y + 2;
                for (UINT x = 0; x < next.width; ++x) {
                    const UINT x0 = 2 * x, x1 = x + 1 == next.width ? top.width : 2 * x + 2;
                    DWORD expected = 0;
                    for (int shift = 0; shift < 32; shift += 8) {
                        UINT sum = 0;
                        for (UINT sy = y0; sy < y1; ++sy)
                            for (UINT sx = x0; sx < x1; ++sx) sum += (top.At(sx, sy) >> shift) & 0xFF;
                        // Between 2 and 9 texels for these sizes. Adding half the count first
                        // rounds to nearest, with halves going up: 255 over two texels gives 256 /
                        // 2 = 128.
                        const UINT count = (x1 - x0) * (y1 - y0);
                        expected |= static_cast<DWORD>((sum + count / 2) / count) << shift;
                    }
                    ASSERT_EQ(next.At(x, y), expected)
                        << size[0] << "x" << size[1] << " pattern " << pattern << " at " << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
