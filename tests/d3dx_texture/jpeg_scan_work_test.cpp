// The bound on the work of a progressive file's scans: the blocks all scans decode together, against
// the picture's area. Files are written by hand (flat_progressive_jpeg.h), so the same cases run
// against every back end.
#include "platform/d3dx/jpeg_decoder.h"

#include <d3dx8.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flat_progressive_jpeg.h"

namespace {

using texture_test::FlatProgressive;
using texture_test::FlatScan;

FlatProgressive Flat(unsigned side, int components, std::vector<FlatScan> scans) {
    FlatProgressive file;
    file.width = side;
    file.height = side;
    file.components = components;
    file.scans = std::move(scans);
    return file;
}

// The first `count` scans of the progression that sends every bit of every coefficient apart.
std::vector<FlatScan> OneCoefficientScans(std::size_t count) {
    std::vector<FlatScan> scans = texture_test::EveryBitInAScanOfItsOwn(0);
    scans.resize(count);
    return scans;
}

HRESULT Decode(const FlatProgressive& file, const d3dx::JpegLimits& limits, d3dx::TexelImage* image) {
    const std::vector<std::uint8_t> bytes = texture_test::WriteFlatProgressive(file);
    return d3dx::DecodeJpeg(bytes.data(), bytes.size(), limits, image, nullptr);
}

TEST(JpegScanWork, AnEightKFileOfEveryBitInAScanOfItsOwnIsRefusedBeforeDecoding) {
    // 896 scans, under the limit of 1000 scans, but each decodes all 1,048,576 blocks: this kept
    // libjpeg busy for ten seconds and WIC under Wine for minutes.
    d3dx::TexelImage image;
    EXPECT_EQ(Decode(Flat(8192, 1, texture_test::EveryBitInAScanOfItsOwn(0)), d3dx::JpegLimits{}, &image),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(image.texels, nullptr);
}

TEST(JpegScanWork, ScansHiddenFromTheCountBehindAStrayByteAreRefused) {
    // A byte where the second scan's marker belongs stops the walk of the markers after one scan;
    // a decoder that skips such bytes would still decode all 896.
    std::vector<std::uint8_t> bytes =
        texture_test::WriteFlatProgressive(Flat(8192, 1, texture_test::EveryBitInAScanOfItsOwn(0)));
    std::size_t secondScan = 0;
    for (std::size_t i = 0, scans = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA && ++scans == 2) {
            secondScan = i;
            break;
        }
    }
    ASSERT_GT(secondScan, 0u);
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(secondScan), 0x00);
    d3dx::TexelImage image;
    EXPECT_EQ(d3dx::DecodeJpeg(bytes.data(), bytes.size(), d3dx::JpegLimits{}, &image, nullptr),
              D3DXERR_INVALIDDATA);
}

TEST(JpegScanWork, TheUsualProgressionOfAnEightKFileIsDecoded) {
    d3dx::TexelImage image;
    ASSERT_EQ(Decode(Flat(8192, 1, texture_test::SimpleGreyProgression()), d3dx::JpegLimits{}, &image),
              D3D_OK);
    EXPECT_EQ(image.width, 8192u);
    // A flat picture of zero coefficients is mid-grey throughout.
    EXPECT_EQ(image.At(4000, 6000), 0xFF808080u);
}

TEST(JpegScanWork, TheScansMayDecodeTheirPassesOverThePictureAndTheAllowance) {
    // 256 x 256: 1024 blocks. With an allowance of 4096 blocks and 8 passes, 12 one-coefficient
    // scans are 12288 blocks, exactly the bound. Colour scans count each component named, an
    // interleaved one every component; a small picture keeps all its scans within the allowance.
    d3dx::JpegLimits limits;
    limits.maxScanPasses = 8;
    limits.freeScanBlocks = 4096;
    std::vector<FlatScan> colour = {{-1, 0, 0, 0, 0}, {0, 1, 63, 0, 0}, {1, 1, 63, 0, 0}, {2, 1, 63, 0, 0}};
    std::vector<FlatScan> colourOneMore = colour;
    colourOneMore.insert(colourOneMore.end(), 7, {0, 1, 63, 0, 0});  // 6 + 7 passes of 1024
    struct Case {
        const char* what;
        FlatProgressive file;
        HRESULT result;
    } cases[] = {
        {"12 scans of one component", Flat(256, 1, OneCoefficientScans(12)), D3D_OK},
        {"13 scans of one component", Flat(256, 1, OneCoefficientScans(13)), D3DXERR_INVALIDDATA},
        {"colour, 6 passes", Flat(256, 3, colour), D3D_OK},
        {"colour, 13 passes", Flat(256, 3, colourOneMore), D3DXERR_INVALIDDATA},
        {"32 x 32, 100 scans", Flat(32, 1, OneCoefficientScans(100)), D3D_OK},
    };
    for (const Case& c : cases) {
        d3dx::TexelImage image;
        EXPECT_EQ(Decode(c.file, limits, &image), c.result) << c.what;
    }
}

}  // namespace
