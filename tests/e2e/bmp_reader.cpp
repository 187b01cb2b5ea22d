// Reads a screenshot back: only the layout the program writes (BITMAPFILEHEADER, BITMAPINFOHEADER,
// 24-bit rows bottom-up, each padded to 4 bytes) is accepted.
#include "bmp_reader.h"

#include <fstream>
#include <iterator>

namespace {
// Loads the whole file into memory, checks the header fields, and only then copies the pixels.
// Little puts little-endian fields together from the highest byte down, so the hex bytes 36 00
// give 0x0036 = 54; it checks no range, which is why ReadBmp tests the size first. On failure
// picture is left as it was.
std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[offset + i];
    return value;
}
}  // namespace

bool ReadBmp(const std::string& path, Picture& picture) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    if (Little(bytes, 2, 4) != bytes.size() || Little(bytes, 10, 4) != 54 || Little(bytes, 28, 2) != 24 ||
        Little(bytes, 30, 4) != 0)
        return false;
    int width = static_cast<int>(Little(bytes, 18, 4));
    int height = static_cast<int>(Little(bytes, 22, 4));
    // The sizes were read as signed: a negative height would mean rows stored top-down and is
    // refused.
    if (width <= 0 || height <= 0) return false;
    // Width 5 has 15 colour bytes, and (15 + 3) / 4 * 4 = 16.
    std::size_t rowSize = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    if (54 + rowSize * height != bytes.size()) return false;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * height, Rgb{});
    for (int y = 0; y < height; ++y) {
        // Row 0 of the picture is the last one in the file.
        const std::uint8_t* row = &bytes[54 + rowSize * (height - 1 - y)];
        for (int x = 0; x < width; ++x) {
            picture.pixels[static_cast<std::size_t>(y) * width + x] =
                Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
        }
    }
    return true;
}
