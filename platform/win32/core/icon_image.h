// Decoding of ICO files (the format of the module's icon resources) into 32-bit pixels.
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_ICON_IMAGE_H
#define LUMAVETH_PLATFORM_WIN32_CORE_ICON_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace win32 {

struct IconImage {
    int width = 0;
    int height = 0;
    int bitCount = 0;                   // of the stored image: 1, 4, 8, 24 or 32
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows top-down; the AND mask gives alpha 0
};

// The BMP images of an ICO file; false for a file that is not one (PNG images are skipped).
bool DecodeIco(const unsigned char* bytes, std::size_t size, std::vector<IconImage>& images);

// The image of width x height, else the largest one not above it, else the smallest; null if none.
const IconImage* PickImage(const std::vector<IconImage>& images, int width, int height);

}  // namespace win32

#endif
