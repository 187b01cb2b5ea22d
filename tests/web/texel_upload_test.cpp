// The texel conversions of the device's ES dialect: each Direct3D format as R, G, B, A bytes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/d3d8/gl/texel_upload.h"

namespace {

struct TexelCase {
    D3DFORMAT format;
    int bytesPerPixel;
    std::vector<BYTE> texel;  // in memory, as Direct3D lays it out (little-endian)
    BYTE rgba[4];
};

TEST(TexelUploadTest, EachFormatBecomesRgbaBytes) {
    const TexelCase cases[] = {
        {D3DFMT_A8R8G8B8, 4, {0x11, 0x22, 0x33, 0x44}, {0x33, 0x22, 0x11, 0x44}},
        {D3DFMT_X8R8G8B8, 4, {0x11, 0x22, 0x33, 0x00}, {0x33, 0x22, 0x11, 0xFF}},
        // 1 11111 00000 10000: alpha set, red full, green none, blue half.
        {D3DFMT_A1R5G5B5, 2, {0x10, 0xFC}, {0xFF, 0x00, 0x84, 0xFF}},
        {D3DFMT_A1R5G5B5, 2, {0x10, 0x7C}, {0xFF, 0x00, 0x84, 0x00}},
        {D3DFMT_X1R5G5B5, 2, {0x10, 0x7C}, {0xFF, 0x00, 0x84, 0xFF}},
        // 0x4321: alpha 4, red 3, green 2, blue 1, each nibble widened (n * 17).
        {D3DFMT_A4R4G4B4, 2, {0x21, 0x43}, {0x33, 0x22, 0x11, 0x44}},
        {D3DFMT_A8, 1, {0x80}, {0x00, 0x00, 0x00, 0x80}},
        {D3DFMT_L8, 1, {0x80}, {0x80, 0x80, 0x80, 0xFF}},
    };
    for (const TexelCase& c : cases) {
        const d3d8gl::ColorFormat format = {c.format, 0, 0, 0, c.bytesPerPixel, false, {}};
        BYTE out[4] = {};
        d3d8gl::ConvertToRgba(format, c.texel.data(), c.texel.size(), 1, 1, out);
        EXPECT_EQ(std::vector<BYTE>(out, out + 4), std::vector<BYTE>(c.rgba, c.rgba + 4))
            << "format " << c.format;
    }
}

TEST(TexelUploadTest, RowsFollowThePitchAndComeOutPacked) {
    // 2 x 2 A8R8G8B8 texels in rows of 12 bytes (4 of padding); the output has no padding.
    const std::vector<BYTE> rows = {1, 2,  3,  4,  5,  6,  7,  8,  0xEE, 0xEE, 0xEE, 0xEE,
                                    9, 10, 11, 12, 13, 14, 15, 16, 0xEE, 0xEE, 0xEE, 0xEE};
    const d3d8gl::ColorFormat format = {D3DFMT_A8R8G8B8, 0, 0, 0, 4, true, {}};
    BYTE out[16] = {};
    d3d8gl::ConvertToRgba(format, rows.data(), 12, 2, 2, out);
    const std::vector<BYTE> expected = {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16};
    EXPECT_EQ(std::vector<BYTE>(out, out + 16), expected);
}

}  // namespace
