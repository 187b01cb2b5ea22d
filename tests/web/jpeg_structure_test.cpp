// The JPEG structure walk: what it reads of whole files (their scans' blocks, the EXIF
// orientation), and the files the browser's decoding back end must refuse before the browser's
// decoder (which shows a truncated file with its missing part grey) sees them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/d3dx/jpeg_structure.h"
#include "tests/d3dx_texture/flat_progressive_jpeg.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// SOI, a progressive frame header of width x height with three components, `scans` scans of a
// few entropy bytes each (with a stuffed zero and a restart marker), then EOI.
Bytes Progressive(int scans, unsigned width = 8, unsigned height = 4) {
    Bytes bytes = {0xFF,
                   0xD8,
                   0xFF,
                   0xC2,
                   0x00,
                   0x11,
                   0x08,
                   static_cast<unsigned char>(height >> 8),
                   static_cast<unsigned char>(height),
                   static_cast<unsigned char>(width >> 8),
                   static_cast<unsigned char>(width),
                   0x03,
                   1,
                   0x22,
                   0,
                   2,
                   0x11,
                   1,
                   3,
                   0x11,
                   1};
    for (int i = 0; i < scans; ++i) {
        const Bytes scan = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F,
                            0x00, 0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56};
        bytes.insert(bytes.end(), scan.begin(), scan.end());
    }
    bytes.push_back(0xFF);
    bytes.push_back(0xD9);
    return bytes;
}

TEST(JpegStructureTest, WholeFilesAreCompleteWithTheirSize) {
    struct {
        const char* path;
        unsigned width, height;
    } files[] = {{LUMAVETH_EARTH_MAP, 2048, 1024}, {LUMAVETH_TINY_MAP, 8, 4}};
    for (const auto& file : files) {
        const Bytes bytes = ReadFile(file.path);
        ASSERT_FALSE(bytes.empty()) << file.path;
        d3dx::JpegStructure structure;
        ASSERT_TRUE(d3dx::WalkJpeg(bytes.data(), bytes.size(), 1000, &structure)) << file.path;
        EXPECT_TRUE(structure.complete) << file.path;
        EXPECT_EQ(structure.width, file.width);
        EXPECT_EQ(structure.height, file.height);
        EXPECT_EQ(structure.components, 3);
        EXPECT_EQ(structure.scans, 1);
    }
    d3dx::JpegStructure structure;
    const Bytes progressive = Progressive(10);
    ASSERT_TRUE(d3dx::WalkJpeg(progressive.data(), progressive.size(), 1000, &structure));
    EXPECT_TRUE(structure.complete);
    EXPECT_EQ(structure.scans, 10);
}

TEST(JpegStructureTest, TruncatedFilesAreNeverComplete) {
    const Bytes earth = ReadFile(LUMAVETH_EARTH_MAP);
    ASSERT_GT(earth.size(), 1000u);
    // Cut in the headers, in the scan, right before EOI and in the middle of EOI.
    for (std::size_t length : {std::size_t{3}, std::size_t{100}, std::size_t{600}, earth.size() / 2,
                               earth.size() - 2, earth.size() - 1}) {
        d3dx::JpegStructure structure;
        d3dx::WalkJpeg(earth.data(), length, 1000, &structure);
        EXPECT_FALSE(structure.complete) << "cut at " << length;
    }
}

TEST(JpegStructureTest, FilesThatAreNoJpegOrTooLongAreRefused) {
    d3dx::JpegStructure structure;
    const Bytes empty;
    EXPECT_FALSE(d3dx::WalkJpeg(empty.data(), 0, 1000, &structure));
    const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_FALSE(d3dx::WalkJpeg(png.data(), png.size(), 1000, &structure));
    // A segment whose length runs past the end of the file.
    const Bytes overlong = {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xF0, 0x00};
    EXPECT_FALSE(d3dx::WalkJpeg(overlong.data(), overlong.size(), 1000, &structure));
    // A frame header too short to hold a size.
    const Bytes shortFrame = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x04, 0x08, 0x00, 0xFF, 0xD9};
    EXPECT_FALSE(d3dx::WalkJpeg(shortFrame.data(), shortFrame.size(), 1000, &structure));
    // More scans than allowed: the walk stops past the limit, and the file is not complete.
    const Bytes manyScans = Progressive(50);
    d3dx::WalkJpeg(manyScans.data(), manyScans.size(), 20, &structure);
    EXPECT_FALSE(structure.complete);
    EXPECT_EQ(structure.scans, 21);
    // The size the header claims is reported as it is: the decoder's limits refuse it.
    const Bytes huge = Progressive(1, 65535, 65535);
    ASSERT_TRUE(d3dx::WalkJpeg(huge.data(), huge.size(), 1000, &structure));
    EXPECT_EQ(structure.width, 65535u);
    EXPECT_EQ(structure.height, 65535u);
}

TEST(JpegStructureTest, ScansCountTheBlocksTheyDecode) {
    // 40 x 24 with the first component sampled 2 x 2: it has 5 x 3 blocks, the others 3 x 2; a scan
    // of all three decodes 3 x 2 MCUs of 4 + 1 + 1 blocks.
    Bytes bytes = Progressive(0, 40, 24);
    bytes.resize(bytes.size() - 2);  // EOI
    const Bytes scans = {0xFF, 0xDA, 0x00, 0x0C, 0x03, 1,    0x00, 2,    0x11, 3,    0x11, 0x00, 0x00,
                         0x00, 0x12, 0xFF, 0xDA, 0x00, 0x08, 0x01, 1,    0x00, 0x01, 0x3F, 0x00, 0x34,
                         0xFF, 0xDA, 0x00, 0x08, 0x01, 3,    0x00, 0x01, 0x3F, 0x00, 0x56, 0xFF, 0xD9};
    bytes.insert(bytes.end(), scans.begin(), scans.end());
    d3dx::JpegStructure structure;
    ASSERT_TRUE(d3dx::WalkJpeg(bytes.data(), bytes.size(), 1000, &structure));
    EXPECT_TRUE(structure.complete);
    EXPECT_EQ(structure.scans, 3);
    EXPECT_EQ(structure.pictureBlocks, 15u);
    EXPECT_EQ(structure.scanBlocks, 36u + 15u + 6u);

    // The hand-written files of the decoder's tests: every scan of one component decodes its 13 x 8
    // blocks.
    texture_test::FlatProgressive flat;
    flat.width = 100;
    flat.height = 60;
    flat.scans = texture_test::SimpleGreyProgression();
    const std::vector<std::uint8_t> grey = texture_test::WriteFlatProgressive(flat);
    ASSERT_TRUE(d3dx::WalkJpeg(grey.data(), grey.size(), 1000, &structure));
    EXPECT_EQ(structure.scanBlocks, 6u * 104u);
}

// An APP1 segment of EXIF with one entry in its first directory, after SOI.
Bytes WithExif(const Bytes& file, bool little, unsigned tag, unsigned type, unsigned value,
               unsigned directory = 8) {
    auto put16 = [&](Bytes* out, unsigned v) {
        out->push_back(static_cast<unsigned char>(little ? v : v >> 8));
        out->push_back(static_cast<unsigned char>(little ? v >> 8 : v));
    };
    const unsigned char order = little ? 'I' : 'M';
    Bytes tiff = {order, order};
    put16(&tiff, 42);
    put16(&tiff, little ? directory : 0);
    put16(&tiff, little ? 0 : directory);
    put16(&tiff, 1);
    put16(&tiff, tag);
    put16(&tiff, type);
    put16(&tiff, little ? 1 : 0);
    put16(&tiff, little ? 0 : 1);
    put16(&tiff, value);
    put16(&tiff, 0);
    const Bytes exif = {'E', 'x', 'i', 'f', 0, 0};
    const std::size_t length = 2 + exif.size() + tiff.size();
    Bytes out = {
        0xFF, 0xD8, 0xFF, 0xE1, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    out.insert(out.end(), exif.begin(), exif.end());
    out.insert(out.end(), tiff.begin(), tiff.end());
    out.insert(out.end(), file.begin() + 2, file.end());
    return out;
}

TEST(JpegStructureTest, TheExifOrientationIsRead) {
    const Bytes plain = Progressive(1);
    struct Case {
        const char* what;
        Bytes file;
        int orientation;
    } cases[] = {
        {"no EXIF", plain, 1},
        {"little-endian 6", WithExif(plain, true, 0x0112, 3, 6), 6},
        {"big-endian 8", WithExif(plain, false, 0x0112, 3, 8), 8},
        {"big-endian 3", WithExif(plain, false, 0x0112, 3, 3), 3},
        {"another tag", WithExif(plain, true, 0x0110, 3, 6), 1},
        {"not a SHORT", WithExif(plain, true, 0x0112, 4, 6), 1},
        {"out of range", WithExif(plain, true, 0x0112, 3, 9), 1},
        {"directory past the end", WithExif(plain, true, 0x0112, 3, 6, 4000), 1},
    };
    for (const Case& c : cases) {
        d3dx::JpegStructure structure;
        ASSERT_TRUE(d3dx::WalkJpeg(c.file.data(), c.file.size(), 1000, &structure)) << c.what;
        EXPECT_TRUE(structure.complete) << c.what;
        EXPECT_EQ(structure.orientation, c.orientation) << c.what;
    }
}

}  // namespace
