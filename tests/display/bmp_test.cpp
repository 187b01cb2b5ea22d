// The BMP layout, the conversion into bottom-up BGR rows, the next-free-name search and the file
// writer, apart from any device.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "display/bmp_file.h"
#include "temp_dir.h"

namespace {

std::uint32_t Read32(const std::uint8_t* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

TEST(BmpLayout, RowsArePaddedToFourBytes) {
    struct Size {
        int width;
        std::size_t row;
    };
    const Size sizes[] = {{0, 0}, {1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {800, 2400}, {1023, 3072}};
    for (const Size& size : sizes) EXPECT_EQ(BmpRowSize(size.width), size.row) << "width " << size.width;
    EXPECT_EQ(BmpImageSize(800, 600), 1440000u);
    EXPECT_EQ(BmpImageSize(5, 2), 32u);
}

TEST(BmpLayout, HeadersFor800x600) {
    std::uint8_t headers[bmpHeaderSize];
    WriteBmpHeaders(headers, 800, 600);
    EXPECT_EQ(Read32(headers + 2), 54u + 1440000u);
    EXPECT_EQ(Read32(headers + 18), 800u);
    EXPECT_EQ(Read32(headers + 22), 600u);
    EXPECT_EQ(Read32(headers + 34), 1440000u);
}

TEST(BmpLayout, EveryHeaderByteFor5x2) {
    std::uint8_t headers[bmpHeaderSize];
    std::memset(headers, 0xCD, sizeof headers);
    WriteBmpHeaders(headers, 5, 2);
    const std::uint8_t expected[bmpHeaderSize] = {
        'B', 'M', 86, 0, 0, 0,        // bfType, bfSize
        0,   0,   0,  0,              // bfReserved1, bfReserved2
        54,  0,   0,  0,              // bfOffBits
        40,  0,   0,  0,              // biSize
        5,   0,   0,  0,              // biWidth
        2,   0,   0,  0,              // biHeight: bottom-up
        1,   0,   24, 0,              // biPlanes, biBitCount
        0,   0,   0,  0,              // biCompression BI_RGB
        32,  0,   0,  0,              // biSizeImage
        0,   0,   0,  0, 0, 0, 0, 0,  // biXPelsPerMeter, biYPelsPerMeter
        0,   0,   0,  0, 0, 0, 0, 0,  // biClrUsed, biClrImportant
    };
    for (std::size_t i = 0; i < bmpHeaderSize; ++i) EXPECT_EQ(headers[i], expected[i]) << "byte " << i;
}

// A 5 x 2 A8R8G8B8 picture, rows 24 bytes apart (4 bytes beyond the pixels), each pixel's bytes
// blue, green, red, alpha numbered after its row and column.
std::vector<std::uint8_t> Picture5x2() {
    std::vector<std::uint8_t> source(2 * 24, 0xEE);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) {
            std::uint8_t* pixel = &source[y * 24 + 4 * x];
            pixel[0] = static_cast<std::uint8_t>(0x10 * y + x);         // blue
            pixel[1] = static_cast<std::uint8_t>(0x40 + 0x10 * y + x);  // green
            pixel[2] = static_cast<std::uint8_t>(0x80 + 0x10 * y + x);  // red
            pixel[3] = 0xFF;                                            // alpha, dropped
        }
    }
    return source;
}

// What the picture becomes: the bottom row first, blue, green, red, one zero byte per row.
std::vector<std::uint8_t> Rows5x2() {
    std::vector<std::uint8_t> rows;
    for (int y = 1; y >= 0; --y) {
        for (int x = 0; x < 5; ++x) {
            rows.push_back(static_cast<std::uint8_t>(0x10 * y + x));
            rows.push_back(static_cast<std::uint8_t>(0x40 + 0x10 * y + x));
            rows.push_back(static_cast<std::uint8_t>(0x80 + 0x10 * y + x));
        }
        rows.push_back(0);
    }
    return rows;
}

TEST(BmpLayout, ConversionIsBottomUpBgrWithZeroPadding) {
    const std::vector<std::uint8_t> source = Picture5x2();
    std::vector<std::uint8_t> image(32, 0xCD);
    ConvertToBmpRows(source.data(), 24, 5, 2, image.data());
    EXPECT_EQ(image, Rows5x2());
}

class ScreenshotFiles : public InTempDir {};

TEST_F(ScreenshotFiles, NameSearchTakesTheFirstGap) {
    char name[14];
    FindScreenshotName(name);
    EXPECT_STREQ(name, "screen000.bmp");

    Touch("screen000.bmp");
    Touch("screen002.bmp");
    FindScreenshotName(name);
    EXPECT_STREQ(name, "screen001.bmp");

    Touch("screen001.bmp");
    FindScreenshotName(name);
    EXPECT_STREQ(name, "screen003.bmp");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"screen000.bmp", "screen001.bmp", "screen002.bmp"}))
        << "the search creates nothing";
}

// Entries whose names only look like a screenshot's take no number; a screenshot's own name does,
// whatever kind of entry holds it. Past the first few dozen names the folder is read at once: the
// names there are the ones looked at.
TEST_F(ScreenshotFiles, OnlyAScreenshotsExactNameTakesItsNumber) {
    char name[16];
    for (int k = 0; k < 40; ++k) {
        std::snprintf(name, sizeof name, "screen%03d.bmp", k);
        Touch(name);
    }
    std::vector<std::string> lookalikes = {"screen04.bmp",   "screen0400.bmp", "screen040.bmp.tmp",
                                           "xscreen040.bmp", "screen04a.bmp",  "screen-40.bmp",
                                           "screen999.bmp",  "screen040.bm"};
#if !defined(_WIN32)
    // Names that differ in case only, where the file system tells them apart (not on Windows).
    lookalikes.insert(lookalikes.end(), {"screen040.BMP", "Screen040.bmp"});
#endif
    for (const std::string& lookalike : lookalikes) Touch(lookalike);
    FindScreenshotName(name);
    EXPECT_STREQ(name, "screen040.bmp");
    std::filesystem::create_directory("screen040.bmp");
#if defined(_WIN32)
    std::filesystem::create_directory("screen041.bmp");
#else
    std::filesystem::create_symlink("missing", "screen041.bmp");
#endif
    FindScreenshotName(name);
    EXPECT_STREQ(name, "screen042.bmp");
    const std::vector<std::uint8_t> source = Picture5x2();
    ASSERT_TRUE(WriteScreenshot(source.data(), 24, 5, 2, name));
    EXPECT_STREQ(name, "screen042.bmp");
    EXPECT_EQ(ReadAll("screen040.bmp.tmp").size(), 3u) << "a look-alike is never written over";
}

TEST_F(ScreenshotFiles, AllNamesTakenOverwritesScreen998) {
    char name[16];
    for (int k = 0; k <= 998; ++k) {
        std::snprintf(name, sizeof name, "screen%03d.bmp", k);
        Touch(name);
    }
    const int descriptors = OpenDescriptors();
    FindScreenshotName(name);
    EXPECT_STREQ(name, "screen998.bmp");
    EXPECT_EQ(OpenDescriptors(), descriptors) << "every probed file is closed again";

    const std::vector<std::uint8_t> source = Picture5x2();
    ASSERT_TRUE(WriteScreenshot(source.data(), 24, 5, 2, name));
    EXPECT_STREQ(name, "screen998.bmp");
    EXPECT_EQ(ReadAll("screen998.bmp").size(), 86u);
    EXPECT_EQ(ReadAll("screen997.bmp").size(), 3u);
    EXPECT_FALSE(std::filesystem::exists("screen999.bmp"));
    EXPECT_EQ(Entries().size(), 999u) << "no temporary file left";
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(ScreenshotFiles, WrittenFileIsHeadersThenRows) {
    const std::vector<std::uint8_t> source = Picture5x2();
    char name[16];
    ASSERT_TRUE(WriteScreenshot(source.data(), 24, 5, 2, name));
    EXPECT_STREQ(name, "screen000.bmp");
    std::vector<std::uint8_t> expected(bmpHeaderSize);
    WriteBmpHeaders(expected.data(), 5, 2);
    const std::vector<std::uint8_t> rows = Rows5x2();
    expected.insert(expected.end(), rows.begin(), rows.end());
    EXPECT_EQ(ReadAll("screen000.bmp"), expected);
    EXPECT_EQ(Entries(), std::vector<std::string>{"screen000.bmp"});
}

// Pictures larger than one block of rows: a file the same as the whole picture converted at once,
// the blocks in bottom-up order with the last one partial; a row larger than a block goes alone.
TEST_F(ScreenshotFiles, PicturesOfManyBlocksAreWrittenInRowOrder) {
    struct Size {
        int width;
        int height;
    };
    const Size sizes[] = {{1000, 50}, {1024, 768}, {30000, 3}};
    for (const Size& size : sizes) {
        const int pitch = size.width * 4 + 8;
        ASSERT_GT(BmpImageSize(size.width, size.height), 2 * screenshotBlockBytes);
        std::vector<std::uint8_t> source(static_cast<std::size_t>(pitch) * size.height);
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<std::uint8_t>(i * 7 + i / 4093);
        std::vector<std::uint8_t> expected(bmpHeaderSize + BmpImageSize(size.width, size.height));
        WriteBmpHeaders(expected.data(), size.width, size.height);
        ConvertToBmpRows(source.data(), pitch, size.width, size.height, expected.data() + bmpHeaderSize);
        char name[16];
        ASSERT_TRUE(WriteScreenshot(source.data(), pitch, size.width, size.height, name));
        EXPECT_TRUE(ReadAll(name) == expected) << size.width << " x " << size.height;
        std::filesystem::remove(name);
    }
}

// A folder where a screenshot would go is passed over; one at screen998.bmp when every name is
// taken cannot be replaced: nothing is written, nothing is left, no file stays open.
TEST_F(ScreenshotFiles, AFolderAtANameIsNeverReplaced) {
    const std::vector<std::uint8_t> source = Picture5x2();
    std::filesystem::create_directory("screen000.bmp");
    const int descriptors = OpenDescriptors();
    char name[16];
    ASSERT_TRUE(WriteScreenshot(source.data(), 24, 5, 2, name));
    EXPECT_STREQ(name, "screen001.bmp");
    EXPECT_TRUE(std::filesystem::is_empty("screen000.bmp"));

    for (int k = 2; k < 998; ++k) {
        std::snprintf(name, sizeof name, "screen%03d.bmp", k);
        Touch(name);
    }
    std::filesystem::create_directory("screen998.bmp");
    EXPECT_FALSE(WriteScreenshot(source.data(), 24, 5, 2, name));
    EXPECT_TRUE(std::filesystem::is_directory("screen998.bmp"));
    EXPECT_TRUE(std::filesystem::is_empty("screen998.bmp"));
    EXPECT_EQ(Entries().size(), 999u) << "no temporary file left";
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

// Writers in one folder at the same time (threads here, two programs alike): every shot gets a
// number of its own, none replaces another's, and no temporary file is left.
TEST_F(ScreenshotFiles, WritersAtTheSameTimeKeepEveryShot) {
    constexpr int writers = 4;
    constexpr int shotsEach = 40;
    // Shot s of writer w: a 5 x 2 picture whose every byte is w * 64 + s.
    auto pictureOf = [](int writer, int shot) {
        return std::vector<std::uint8_t>(2 * 24, static_cast<std::uint8_t>(writer * 64 + shot));
    };
    std::vector<int> failures(writers, 0);
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            for (int s = 0; s < shotsEach; ++s) {
                const std::vector<std::uint8_t> source = pictureOf(w, s);
                char name[16];
                if (!WriteScreenshot(source.data(), 24, 5, 2, name)) ++failures[w];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(writers, 0));

    const std::vector<std::string> names = Entries();
    ASSERT_EQ(names.size(), static_cast<std::size_t>(writers * shotsEach))
        << "shots replaced or temporaries left";
    std::set<int> seen;
    for (std::size_t k = 0; k < names.size(); ++k) {
        char expectedName[16];
        std::snprintf(expectedName, sizeof expectedName, "screen%03d.bmp", static_cast<int>(k));
        EXPECT_EQ(names[k], expectedName);
        const std::vector<unsigned char> file = ReadAll(names[k]);
        ASSERT_EQ(file.size(), 86u) << names[k];
        seen.insert(file[bmpHeaderSize]);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(writers * shotsEach)) << "every shot is there once";
}

}  // namespace
