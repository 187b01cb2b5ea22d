// The texel conversions of the device's ES dialect: each Direct3D format as R, G, B, A bytes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/com/pixel_formats.h"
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

// Whole rows of the 8-bit formats, texel by texel against the formats' own rule: red and blue trade
// places, alpha is kept where the format has it and set where it does not, whatever the unused
// byte holds.
TEST(TexelUploadTest, EightBitRowsMatchTheFormatsRuleTexelByTexel) {
    std::vector<BYTE> rows(3 * 20);
    unsigned seed = 7;
    for (BYTE& b : rows) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<BYTE>(seed >> 16);
    }
    for (D3DFORMAT f : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}) {
        const d3d8gl::ColorFormat format = {f, 0, 0, 0, 4, true, {}};
        std::vector<BYTE> out(3 * 2 * 4);
        d3d8gl::ConvertToRgba(format, rows.data(), 20, 3, 2, out.data());
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                BYTE expected[4];
                formats::ToRgba(*formats::Find(f), &rows[y * 20 + x * 4], expected);
                EXPECT_EQ(std::vector<BYTE>(&out[(y * 3 + x) * 4], &out[(y * 3 + x) * 4] + 4),
                          std::vector<BYTE>(expected, expected + 4))
                    << "format " << f << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
