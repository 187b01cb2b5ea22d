// Decoding JPEG files: sizes and colours of good files of each kind, and a clean refusal of bad ones.
#include "platform/d3dx/jpeg_decoder.h"

#include <d3dx8.h>
#include <gtest/gtest.h>

#include "texture_fixtures.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using texture_test::Fixture;
using texture_test::ReadFile;

// Runs the JPEG decoder over fixture files, and over copies of them damaged in memory, and checks
// the result code, the reported size and the texels. The tests reach the decoder through Decode,
// which turns a byte vector into the pointer and length that DecodeJpeg takes. Since JPEG is
// lossy, colours are mostly compared within a tolerance. A refusal has to come back as
// D3DXERR_INVALIDDATA, and two of the tests also check that the image stays empty. Two tests
// expect something else when LUMAVETH_JPEG_WIC is defined, because WIC neither reports damage
// inside a scan nor limits the scans.
struct Rgb {
    int r, g, b;
};

// Alpha is compared exactly, as decoded texels must be opaque, while the colour channels may be
// off by the tolerance. All four checks are EXPECTs, so one bad texel reports each channel that is
// wrong.
void ExpectNear(DWORD texel, Rgb expected, int tolerance, const std::string& where) {
    EXPECT_EQ(d3dx::Alpha(texel), 255u) << where;
    EXPECT_NEAR(static_cast<int>(d3dx::Red(texel)), expected.r, tolerance) << where;
    EXPECT_NEAR(static_cast<int>(d3dx::Green(texel)), expected.g, tolerance) << where;
    EXPECT_NEAR(static_cast<int>(d3dx::Blue(texel)), expected.b, tolerance) << where;
}

// The defaults suit tests that need neither the header's details nor special limits: info stays
// null, which the decoder has to accept, and the limits are those a fresh JpegLimits holds.
HRESULT Decode(const std::vector<BYTE>& bytes, d3dx::TexelImage* image, d3dx::JpegInfo* info = nullptr,
               const d3dx::JpegLimits& limits = d3dx::JpegLimits{}) {
    return d3dx::DecodeJpeg(bytes.data(), bytes.size(), limits, image, info);
}

TEST(JpegDecoder, DecodesEachKindOfFileToItsSizeAndColours) {
    struct Case {
        const char* file;
        UINT width, height;
        bool greyscale;
        Rgb top, bottom;  // first texel of the top row and last of the bottom row
        // Set for each file: 3 levels are enough for the single red texel, while colour_3x5 and
        // grey_16x8 go from one strong colour to another within a few rows and get 40.
        int tolerance;
    } cases[] = {
        {"red_1x1.jpg", 1, 1, false, {255, 0, 0}, {255, 0, 0}, 3},
        {"colour_3x5.jpg", 3, 5, false, {255, 128, 0}, {0, 64, 255}, 40},
        {"gradient_256x128.jpg", 256, 128, false, {255, 255, 0}, {0, 0, 255}, 12},
        {"grey_16x8.jpg", 16, 8, true, {255, 255, 255}, {0, 0, 0}, 40},
        {"progressive_40x24.jpg", 40, 24, false, {0, 255, 0}, {255, 0, 255}, 16},
        {"cmyk_8x8.jpg", 8, 8, false, {0x20, 0x40, 0x80}, {0x20, 0x40, 0x80}, 6},
    };
    for (const Case& c : cases) {
        d3dx::TexelImage image;
        d3dx::JpegInfo info;
        ASSERT_EQ(Decode(ReadFile(Fixture(c.file)), &image, &info), D3D_OK) << c.file;
        // The size checks are ASSERTs because the code below indexes texels by the expected size;
        // a smaller image would be read past its end.
        ASSERT_EQ(image.width, c.width) << c.file;
        ASSERT_EQ(image.height, c.height) << c.file;
        EXPECT_EQ(info.width, c.width) << c.file;
        EXPECT_EQ(info.height, c.height) << c.file;
        EXPECT_EQ(info.greyscale, c.greyscale) << c.file;
        ExpectNear(image.At(0, 0), c.top, c.tolerance, std::string(c.file) + " top");
        ExpectNear(image.At(c.width - 1, c.height - 1), c.bottom, c.tolerance,
                   std::string(c.file) + " bottom");
        for (UINT y = 0; y < c.height; ++y)
            for (UINT x = 0; x < c.width; ++x) {
                const DWORD t = image.At(x, y);
                ASSERT_EQ(d3dx::Alpha(t), 255u) << c.file;
                // Only the grey file must have equal channels in all its texels; a conversion that
                // tinted grey would break this even within the corner tolerance.
                if (c.greyscale) {
                    ASSERT_EQ(d3dx::Red(t), d3dx::Green(t)) << c.file;
                    ASSERT_EQ(d3dx::Red(t), d3dx::Blue(t)) << c.file;
                }
            }
    }
}

TEST(JpegDecoder, CameraFilesAreDecodedAsStoredWhateverTheirOrientation) {
    // Red above blue as stored, with an EXIF orientation of 6 (a quarter turn clockwise to show).
    struct Case {
        const char* file;
        UINT width;
    } cases[] = {{"oriented6_64x32.jpg", 64}, {"oriented6_32x32.jpg", 32}};
    for (const auto& [file, storedWidth] : cases) {
        d3dx::TexelImage image;
        ASSERT_EQ(Decode(ReadFile(Fixture(file)), &image), D3D_OK) << file;
        const UINT width = image.width, height = image.height;
        EXPECT_EQ(width, storedWidth) << file;
        EXPECT_EQ(height, 32u) << file;
        ExpectNear(image.At(0, 0), {255, 0, 0}, 8, std::string(file) + " top left");
        ExpectNear(image.At(width - 1, 0), {255, 0, 0}, 8, std::string(file) + " top right");
        ExpectNear(image.At(0, height - 1), {0, 0, 255}, 8, std::string(file) + " bottom left");
        ExpectNear(image.At(width - 1, height - 1), {0, 0, 255}, 8, std::string(file) + " bottom right");
    }
}

TEST(JpegDecoder, BlackStaysExactlyBlack) {
    // The colour key compares texels with 0xFF000000 exactly.
    d3dx::TexelImage image;
    ASSERT_EQ(Decode(ReadFile(Fixture("black_beside_red_16x8.jpg")), &image), D3D_OK);
    // The black half is columns 0 to 7, as wide as one 8 x 8 JPEG block. No tolerance is allowed
    // here: a texel of 0xFF010000 would look black and still not match the key.
    for (UINT y = 0; y < 8; ++y)
        for (UINT x = 0; x < 8; ++x) ASSERT_EQ(image.At(x, y), 0xFF000000u) << x << "," << y;
    ExpectNear(image.At(12, 4), {255, 0, 0}, 3, "red half");
}

TEST(JpegDecoder, TheEarthMapDecodesCleanly) {
    // Any corrupt-data warning would fail the decoding.
    d3dx::TexelImage image;
    d3dx::JpegInfo info;
    ASSERT_EQ(Decode(ReadFile(texture_test::EarthMap()), &image, &info), D3D_OK);
    EXPECT_EQ(image.width, 2048u);
    EXPECT_EQ(image.height, 1024u);
    EXPECT_FALSE(info.greyscale);
}

TEST(JpegDecoder, RefusesBrokenFilesAsInvalidData) {
    const char* files[] = {"empty.jpg", "truncated.jpg", "random.bin", "claims_65535_square.jpg",
                           "claims_9000_wide.jpg"};
    for (const char* file : files) {
        d3dx::TexelImage image;
        d3dx::JpegInfo info;
        const std::vector<BYTE> bytes = ReadFile(Fixture(file));
        EXPECT_EQ(Decode(bytes, &image, &info), D3DXERR_INVALIDDATA) << file;
        // A refusal must also leave the image empty, so that a caller who looks at it cannot take
        // half a picture for a whole one.
        EXPECT_EQ(image.texels, nullptr) << file;
        EXPECT_EQ(image.width, 0u) << file;
    }
    // A null pointer with a length of 10 must be refused on the pointer alone, as the length looks
    // plausible.
    d3dx::TexelImage image;
    EXPECT_EQ(d3dx::DecodeJpeg(nullptr, 10, d3dx::JpegLimits{}, &image, nullptr), D3DXERR_INVALIDDATA);
}

TEST(JpegDecoder, EveryShortenedFileIsRefused) {
    // Cut anywhere, the end marker included, a file is refused rather than padded out with grey.
    const std::vector<BYTE> whole = ReadFile(Fixture("progressive_40x24.jpg"));
    // ReadFile gives an empty vector for a file it cannot open. Without this check the loop would
    // then run zero times and the test would pass having tried nothing.
    ASSERT_GT(whole.size(), 100u);
    // Starts with no bytes at all and stops one byte short of the whole file, so the last cut
    // still has everything but the final byte.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        d3dx::TexelImage image;
        const std::vector<BYTE> cut(whole.begin(), whole.begin() + length);
        ASSERT_EQ(Decode(cut, &image), D3DXERR_INVALIDDATA) << "first " << length << " bytes";
        ASSERT_EQ(image.texels, nullptr);
    }
}

TEST(JpegDecoder, CorruptScanDataIsRefused) {
    // Bytes where the entropy-coded data of a baseline scan stands: a 0xFF there starts a bogus
    // marker. libjpeg warns of it; WIC would decode what it can and fill the rest, but the core's
    // walk of the markers no longer reaches the end marker and refuses the file first.
    std::vector<BYTE> bytes = ReadFile(Fixture("gradient_256x128.jpg"));
    ASSERT_GT(bytes.size(), 1000u);
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i) bytes[i] = 0xFF;
    d3dx::TexelImage image;
    EXPECT_EQ(Decode(bytes, &image), D3DXERR_INVALIDDATA);
}

TEST(JpegDecoder, BytesAfterTheEndMarkerAreIgnored) {
    std::vector<BYTE> bytes = ReadFile(Fixture("colour_3x5.jpg"));
    // The padding holds no 0xFF, the byte that opens a JPEG marker, so it is plain trailing data.
    bytes.insert(bytes.end(), 64, 0x5A);
    d3dx::TexelImage image;
    EXPECT_EQ(Decode(bytes, &image), D3D_OK);
}

TEST(JpegDecoder, PicturesBeyondTheLimitsAreRefusedAfterTheHeader) {
    const std::vector<BYTE> bytes = ReadFile(Fixture("gradient_256x128.jpg"));
    // The limits are inclusive: 256 x 128 passes a limit of exactly 256 x 128, and one less in
    // either direction refuses it.
    struct Case {
        UINT maxWidth, maxHeight;
        HRESULT result;
    } cases[] = {{256, 128, D3D_OK}, {255, 128, D3DXERR_INVALIDDATA}, {256, 127, D3DXERR_INVALIDDATA}};
    for (const Case& c : cases) {
        d3dx::JpegLimits limits;
        limits.maxWidth = c.maxWidth;
        limits.maxHeight = c.maxHeight;
        d3dx::TexelImage image;
        EXPECT_EQ(Decode(bytes, &image, nullptr, limits), c.result) << c.maxWidth << "x" << c.maxHeight;
    }
}

TEST(JpegDecoder, ProgressiveFilesWithTooManyScansAreRefused) {
    // The core counts the scans before any back end decodes (WIC has no limit of its own).
    const std::vector<BYTE> bytes = ReadFile(Fixture("progressive_40x24.jpg"));
    d3dx::JpegLimits limits;
    limits.maxScans = 2;
    d3dx::TexelImage image;
    EXPECT_EQ(Decode(bytes, &image, nullptr, limits), D3DXERR_INVALIDDATA);
    limits.maxScans = 100;
    EXPECT_EQ(Decode(bytes, &image, nullptr, limits), D3D_OK);
}

}  // namespace
