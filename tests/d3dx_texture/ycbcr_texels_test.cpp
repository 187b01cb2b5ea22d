// The page's conversion of a decoder's YCbCr planes into texels against the desktop's decoder: for
// every file, libjpeg's own YCbCr output turned into texels must be exactly the texels libjpeg's
// RGB output gives (the desktop's DecodeJpeg), so that a picture the page decodes into planes shows
// as the desktop shows it.
#include "platform/d3dx/ycbcr_texels.h"

#include <d3d8.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/d3dx/jpeg_decoder.h"
#include "texture_fixtures.h"

namespace {

using texture_test::EarthMap;
using texture_test::Fixture;
using texture_test::ReadFile;

struct Ycc {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> samples;  // Y, Cb, Cr interleaved, rows top-down
};

// libjpeg's decode into YCbCr (its chroma brought to full size as for RGB), or nothing.
Ycc DecodeToYcc(const std::vector<BYTE>& bytes) {
    Ycc ycc;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK && cinfo.jpeg_color_space == JCS_YCbCr) {
        cinfo.out_color_space = JCS_YCbCr;
        jpeg_start_decompress(&cinfo);
        ycc.width = cinfo.output_width;
        ycc.height = cinfo.output_height;
        ycc.samples.resize(std::size_t{ycc.width} * ycc.height * 3);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = ycc.samples.data() + std::size_t{cinfo.output_scanline} * ycc.width * 3;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
    }
    jpeg_destroy_decompress(&cinfo);
    return ycc;
}

// A picture of every hue and brightness, with fine detail for the chroma to lose, made by libjpeg
// with its chroma subsampled as given (2 x 2 is libjpeg's default).
std::vector<BYTE> EncodeTestPicture(int chromaWide, int chromaHigh) {
    const int width = 61, height = 37;  // not a whole number of blocks
    std::vector<unsigned char> rgb(std::size_t{width} * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = static_cast<unsigned char>(x * 255 / (width - 1));
            p[1] = static_cast<unsigned char>(y * 255 / (height - 1));
            p[2] = static_cast<unsigned char>((x * 7 + y * 13) % 2 ? 255 : 0);
        }
    }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    cinfo.comp_info[0].h_samp_factor = chromaWide;
    cinfo.comp_info[0].v_samp_factor = chromaHigh;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &rgb[std::size_t{cinfo.next_scanline} * width * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<BYTE> bytes(out, out + size);
    std::free(out);
    return bytes;
}

void ExpectSameTexels(const std::vector<BYTE>& bytes, const std::string& name) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(bytes.empty());
    d3dx::TexelImage desktop;
    ASSERT_EQ(d3dx::DecodeJpeg(bytes.data(), bytes.size(), d3dx::JpegLimits{}, &desktop, nullptr), D3D_OK);
    const Ycc ycc = DecodeToYcc(bytes);
    ASSERT_EQ(ycc.width, desktop.width);
    ASSERT_EQ(ycc.height, desktop.height);
    // Into three planes, as the browser's decoder hands them over.
    const std::size_t count = std::size_t{ycc.width} * ycc.height;
    std::vector<unsigned char> planes(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t c = 0; c < 3; ++c) planes[c * count + i] = ycc.samples[i * 3 + c];
    }
    const d3dx::YcbcrPlane y{planes.data(), ycc.width}, cb{planes.data() + count, ycc.width},
        cr{planes.data() + 2 * count, ycc.width};
    std::vector<DWORD> texels(std::size_t{ycc.width} * ycc.height, 0x12345678u);
    d3dx::YcbcrToTexels(y, cb, cr, ycc.width, ycc.height, texels.data());
    int differing = 0;
    for (UINT row = 0; row < desktop.height; ++row) {
        for (UINT x = 0; x < desktop.width; ++x) {
            const DWORD got = texels[std::size_t{row} * ycc.width + x];
            if (got != desktop.At(x, row) && ++differing <= 3) {
                ADD_FAILURE() << "texel (" << x << ", " << row << "): " << std::hex << got
                              << " against the desktop's " << desktop.At(x, row);
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(YcbcrTexels, AreTheDesktopsTexelsForEveryFile) {
    ExpectSameTexels(ReadFile(EarthMap()), "the program's map");
    for (const char* file : {"gradient_256x128.jpg", "colour_3x5.jpg", "progressive_40x24.jpg",
                             "black_beside_red_16x8.jpg", "red_1x1.jpg"}) {
        ExpectSameTexels(ReadFile(Fixture(file)), file);
    }
    ExpectSameTexels(EncodeTestPicture(1, 1), "made here, chroma at full size");
    ExpectSameTexels(EncodeTestPicture(2, 2), "made here, chroma at half size both ways");
    ExpectSameTexels(EncodeTestPicture(2, 1), "made here, chroma at half width");
}

// Planes apart, each with its own stride and room at the end of each row, as a decoder lays them
// out: each texel takes its own samples and no others.
TEST(YcbcrTexels, ReadEachPlaneByItsOwnStride) {
    const unsigned char lumaRows[2][4] = {{0, 255, 9, 9}, {128, 76, 9, 9}};
    const unsigned char blueRows[2][3] = {{128, 128, 7}, {128, 85, 7}};
    const unsigned char redRows[2][5] = {{128, 128, 5, 5, 5}, {128, 255, 5, 5, 5}};
    const d3dx::YcbcrPlane y{&lumaRows[0][0], 4}, cb{&blueRows[0][0], 3}, cr{&redRows[0][0], 5};
    DWORD texels[4] = {};
    d3dx::YcbcrToTexels(y, cb, cr, 2, 2, texels);
    EXPECT_EQ(texels[0], 0xFF000000u);  // black
    EXPECT_EQ(texels[1], 0xFFFFFFFFu);  // white
    EXPECT_EQ(texels[2], 0xFF808080u);  // grey: no chroma
    EXPECT_EQ(texels[3], 0xFFFE0000u);  // JFIF's red (Y 76, Cb 85, Cr 255), clamped as libjpeg clamps
}

}  // namespace
