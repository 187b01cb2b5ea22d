// ICO decoding: a directory of images, each a BMP without its file header (BITMAPINFOHEADER with
// the double height of the XOR image and the AND mask, a palette for up to 8 bits per pixel, the
// XOR rows and the 1-bit AND rows, both bottom-up with rows padded to 4 bytes).
#include "platform/win32/core/icon_image.h"

#include <cstring>

namespace win32 {

namespace {

// Turns the bytes of an icon file into top-down 32-bit pixels and chooses among the results by
// size. DecodeIco checks the directory, bounds each entry against the file and hands the slice to
// DecodeImage, which works out where the palette, colour rows and mask rows lie before it reads
// them. PickImage then searches the decoded list and returns a pointer into that vector, valid
// only while the vector is left unchanged.
constexpr std::size_t directorySize = 6;
constexpr std::size_t entrySize = 16;
constexpr std::size_t infoHeaderSize = 40;

std::uint32_t Read16(const unsigned char* p) { return p[0] | (p[1] << 8); }

std::uint32_t Read32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Rounds the row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// units, so 16 bytes for 15 used.
std::size_t RowBytes(int width, int bitCount) {
    return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
}

bool DecodeImage(const unsigned char* data, std::size_t size, IconImage& image) {
    if (size < infoHeaderSize || Read32(data) < infoHeaderSize) {
        return false;
    }
    std::uint32_t headerSize = Read32(data);
    auto width = static_cast<std::int32_t>(Read32(data + 4));
    auto doubleHeight = static_cast<std::int32_t>(Read32(data + 8));
    int bitCount = static_cast<int>(Read16(data + 14));
    std::uint32_t compression = Read32(data + 16);
    std::uint32_t colorsUsed = Read32(data + 32);
    if (width <= 0 || width > 256 || doubleHeight <= 0 || doubleHeight > 512 || compression != 0) {
        return false;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
        return false;
    }
    int height = doubleHeight / 2;
    std::size_t paletteCount = 0;
    if (bitCount <= 8) {
        // A stored count of 0 means the full palette, 16 entries for 4 bits; a larger count than
        // the depth can index is refused.
        paletteCount = colorsUsed != 0 ? colorsUsed : (std::size_t{1} << bitCount);
        if (paletteCount > (std::size_t{1} << bitCount)) {
            return false;
        }
    }
    std::size_t paletteOffset = headerSize;
    std::size_t xorOffset = paletteOffset + paletteCount * 4;
    std::size_t xorRow = RowBytes(width, bitCount);
    // For 32 x 32 at 4 bits with a 40-byte header: the palette takes 64 bytes, the XOR rows start
    // at 104, the AND rows at 616, and the image ends at 744.
    std::size_t andOffset = xorOffset + xorRow * height;
    std::size_t andRow = RowBytes(width, 1);
    // A missing or cut-off mask is no failure: the pixels then keep the alpha they were given.
    // Cut-off colour rows do fail, in the check below.
    bool hasMask = andOffset + andRow * height <= size;
    if (xorOffset > size || andOffset > size) {
        return false;
    }
    image.width = width;
    image.height = height;
    image.bitCount = bitCount;
    image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    for (int row = 0; row < height; ++row) {
        // The stored rows run bottom-up, so output row 0 reads the last one.
        const unsigned char* source = data + xorOffset + xorRow * (height - 1 - row);
        const unsigned char* mask = data + andOffset + andRow * (height - 1 - row);
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            if (bitCount <= 8) {
                int bitOffset = x * bitCount;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bit offset
                // 12: byte 1, shift 0, the low half.
                int index = (source[bitOffset / 8] >> (8 - bitCount - bitOffset % 8)) & ((1 << bitCount) - 1);
                // With a short palette an index can lie past its end; that pixel stays 0, fully
                // transparent.
                if (static_cast<std::size_t>(index) < paletteCount) {
                    const unsigned char* entry = data + paletteOffset + index * 4;
                    pixel = 0xFF000000u | (entry[2] << 16) | (entry[1] << 8) | entry[0];
                }
            } else if (bitCount == 24) {
                const unsigned char* p = source + x * 3;
                pixel = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
            } else {
                pixel = Read32(source + x * 4);
            }
            bool transparent = hasMask && ((mask[x / 8] >> (7 - x % 8)) & 1);
            if (transparent) {
                pixel = 0;
            }
            image.pixels[static_cast<std::size_t>(row) * width + x] = pixel;
        }
    }
    return true;
}

}  // namespace

bool DecodeIco(const unsigned char* bytes, std::size_t size, std::vector<IconImage>& images) {
    images.clear();
    if (bytes == nullptr || size < directorySize || Read16(bytes) != 0 || Read16(bytes + 2) != 1) {
        return false;
    }
    std::size_t count = Read16(bytes + 4);
    if (directorySize + count * entrySize > size) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* entry = bytes + directorySize + i * entrySize;
        std::size_t length = Read32(entry + 8);
        std::size_t offset = Read32(entry + 12);
        // Comparing with size - offset, once offset is known to fit, avoids a sum that could wrap.
        if (offset > size || length > size - offset) {
            return false;
        }
        static const unsigned char pngSignature[] = {0x89, 'P', 'N', 'G'};
        if (length >= 4 && std::memcmp(bytes + offset, pngSignature, 4) == 0) {
            continue;
        }
        IconImage image;
        // One bad image fails the whole file; images decoded before it stay in the vector, so
        // callers must go by the result.
        if (!DecodeImage(bytes + offset, length, image)) {
            return false;
        }
        images.push_back(std::move(image));
    }
    return true;
}

const IconImage* PickImage(const std::vector<IconImage>& images, int width, int height) {
    const IconImage* best = nullptr;
    for (const IconImage& image : images) {
        if (image.width == width && image.height == height) {
            return &image;
        }
        // Only widths count here. From 16, 32 and 48, a request for 40 ends with 32, and a request
        // for 8 keeps 16, the smallest.
        if (image.width <= width && (best == nullptr || best->width > width || image.width > best->width)) {
            best = &image;
        } else if (best == nullptr || (best->width > width && image.width < best->width)) {
            best = &image;
        }
    }
    return best;
}

}  // namespace win32
