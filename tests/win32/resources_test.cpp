// Module resources: LoadIconA of the embedded icon 101 and its two 16-colour images, the ICO
// reader on damaged files, LoadCursorA and GetModuleHandleA.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/win32/headless/headless_host.h"
#include "platform/win32/core/icon_image.h"
#include "platform/win32/core/icons.h"
#include "resources/module_resources.h"

namespace {

// The tests look up the embedded icon in three ways: through LoadIconA as a program does, through
// FindIcon as raw bytes, and through DecodeIco as decoded images. The raw bytes are compared with
// the icon file in the source tree and also serve as the good sample from which damaged ones are
// made. Handles are checked for identity, because a shared icon or cursor must keep the same
// handle on repeated loads.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { headless::Install(); }
};

TEST_F(ResourcesTest, ModuleHandleIsFixedAndNotNull) {
    HMODULE module = GetModuleHandleA(nullptr);
    EXPECT_NE(module, nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), module);
    // A named module gives null, even one that Windows programs usually have loaded.
    EXPECT_EQ(GetModuleHandleA("user32.dll"), nullptr);
}

TEST_F(ResourcesTest, Icon101HasA32And16PixelImageOf16Colours) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    HICON icon = LoadIconA(module, MAKEINTRESOURCEA(101));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(101)), icon) << "a shared icon keeps its handle";
    // The text "#101" is the string form of the number 101, so it must lead to the same shared
    // handle.
    EXPECT_EQ(LoadIconA(module, "#101"), icon);
    for (int size : {32, 16}) {
        const win32::IconImage* image = win32::IconImageOf(icon, size, size);
        ASSERT_NE(image, nullptr) << size;
        EXPECT_EQ(image->width, size);
        EXPECT_EQ(image->height, size);
        // Four bits per pixel are 16 colours, so this also shows that a 32-bit image of the same
        // size was not picked.
        EXPECT_EQ(image->bitCount, 4);
        // A globe: transparent corners, an opaque middle mostly blue or green.
        EXPECT_EQ(image->pixels.front() >> 24, 0u);
        EXPECT_EQ(image->pixels.back() >> 24, 0u);
        int blueOrGreen = 0;
        int opaque = 0;
        for (std::uint32_t pixel : image->pixels) {
            // The top byte of a pixel is its alpha. Transparent pixels are left out, so the colour
            // share below is measured on the drawn part.
            if ((pixel >> 24) == 0) {
                continue;
            }
            ++opaque;
            std::uint32_t red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
            if ((blue > red && blue >= green / 2) || (green > red && green > blue)) {
                ++blueOrGreen;
            }
        }
        // For the 32-pixel image more than 512 of 1024 pixels must be opaque, for the 16-pixel one
        // more than 128 of 256.
        EXPECT_GT(opaque, size * size / 2);
        EXPECT_GT(blueOrGreen, opaque * 8 / 10);
        // Pixels are stored row by row: for size 32 the index is 16 * 32 + 16 = 528.
        std::uint32_t centre = image->pixels[(size / 2) * size + size / 2];
        EXPECT_EQ(centre >> 24, 0xFFu);
    }
}

TEST_F(ResourcesTest, EmbeddedIconIsTheFileOfTheResourceScript) {
    // The environment must name the source folder; without it the test fails rather than skips.
    const char* source = std::getenv("LUMAVETH_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::ifstream file(std::string(source) + "/resources/lumaveth.ico", std::ios::binary);
    ASSERT_TRUE(file);
    // The extra parentheses keep this from being read as a function declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    const resources::IconResource* icon = resources::FindIcon(101);
    ASSERT_NE(icon, nullptr);
    // The sizes must match before the bytes are compared, because std::equal reads bytes.size()
    // bytes from icon->data.
    ASSERT_EQ(icon->size, bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), icon->data));
    EXPECT_EQ(resources::FindIcon(102), nullptr);
}

TEST_F(ResourcesTest, UnknownIconsAndOtherModulesGiveNull) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(102)), nullptr);
    EXPECT_EQ(LoadIconA(module, "LUMAVETH"), nullptr);
    // Any handle that differs from the module's would do; icon 101 belongs to the module handle
    // alone.
    HINSTANCE other = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x10000000));
    EXPECT_EQ(LoadIconA(other, MAKEINTRESOURCEA(101)), nullptr);
    // The system's own icons come with a null instance.
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    // A null instance means the system's icons, so the module's number 101 is not found there.
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(101)), nullptr);
}

TEST_F(ResourcesTest, SystemArrowCursor) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    EXPECT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    EXPECT_NE(LoadCursorA(nullptr, IDC_WAIT), arrow);
    EXPECT_EQ(LoadCursorA(GetModuleHandleA(nullptr), IDC_ARROW), nullptr) << "the module has no cursors";
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
}

TEST_F(ResourcesTest, DamagedIcoFilesAreRefused) {
    const resources::IconResource* icon = resources::FindIcon(101);
    ASSERT_NE(icon, nullptr);
    // A writable copy, because the cases below change single bytes of it.
    std::vector<unsigned char> good(icon->data, icon->data + icon->size);
    std::vector<win32::IconImage> images;
    // The undamaged bytes must decode first, or the refusals below would prove nothing.
    ASSERT_TRUE(win32::DecodeIco(good.data(), good.size(), images));
    EXPECT_EQ(images.size(), 8u);  // the BMP images: two of 16 colours, six of 32 bits (the PNG is skipped)

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"directory only", std::vector<unsigned char>(good.begin(), good.begin() + 6)},
        {"cursor type", good},
        {"cut in the first image", std::vector<unsigned char>(good.begin(), good.begin() + 60)},
        {"image beyond the end", good},
        {"compressed bitmap", good},
    };
    // The type field starts at byte 2 of the header: 1 is an icon, 2 a cursor.
    cases[2].bytes[2] = 2;
    // The header takes 6 bytes and the offset stands 12 bytes into the first entry, so its low
    // bytes are 18 and 19.
    cases[4].bytes[6 + 12] = 0xFF;  // offset of the first image
    cases[4].bytes[6 + 13] = 0xFF;
    // The offset is stored low byte first, so bytes 0x96 and 0x00 would give 150. It is read from
    // good, since case 4 has its offset overwritten. The compression field lies 16 bytes into the
    // bitmap header found there.
    std::size_t firstImage = good[18] | (good[19] << 8);
    cases[5].bytes[firstImage + 16] = 1;  // BI_RLE8
    for (const Case& c : cases) {
        EXPECT_FALSE(win32::DecodeIco(c.bytes.data(), c.bytes.size(), images)) << c.what;
    }
}

}  // namespace
