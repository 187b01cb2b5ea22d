// The BMP side of screenshots: row conversion, the 54-byte headers, the name search and a file
// written under a temporary name and renamed into place, so that no screenshot is ever partial.
#include "display/bmp_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>

namespace {

void Put16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
    Put16(at, value & 0xFFFF);
    Put16(at + 2, value >> 16);
}

constexpr std::size_t fileHeaderSize = 14;
constexpr std::size_t infoHeaderSize = 40;
constexpr int temporaryNameTries = 10;

// Whether the folder has an entry of that name, of any kind. A name whose state cannot be read
// counts as taken: nothing is written where we cannot tell what is there.
bool EntryExists(const char* name) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(name, error);
    if (status.type() == std::filesystem::file_type::not_found) return false;
    return true;
}

// A new file of that name, opened for writing; null when the name has an entry of any kind.
std::FILE* CreateNewFile(const char* name) {
#if defined(_WIN32)
    // Windows' C runtime may not know the "x" mode; links are rare there, and the check covers them.
    if (EntryExists(name)) return nullptr;
    return std::fopen(name, "wb");
#else
    // "x" is O_CREAT | O_EXCL: the open fails on any existing entry, a dangling link included, so
    // nothing is ever written through a link.
    return std::fopen(name, "wbx");
#endif
}

bool WriteBlock(std::FILE* file, const void* data, std::size_t size) {
    return size == 0 || std::fwrite(data, size, 1, file) == 1;
}

}  // namespace

std::size_t BmpRowSize(int width) {
    if (width <= 0) return 0;
    return (3 * static_cast<std::size_t>(width) + 3) / 4 * 4;
}

std::size_t BmpImageSize(int width, int height) {
    if (height <= 0) return 0;
    return BmpRowSize(width) * static_cast<std::size_t>(height);
}

void WriteBmpHeaders(std::uint8_t headers[bmpHeaderSize], int width, int height) {
    const std::uint32_t imageSize = static_cast<std::uint32_t>(BmpImageSize(width, height));
    std::memset(headers, 0, bmpHeaderSize);
    // BITMAPFILEHEADER
    Put16(headers + 0, 0x4D42);  // "BM"
    Put32(headers + 2, static_cast<std::uint32_t>(bmpHeaderSize) + imageSize);
    Put16(headers + 6, 0);
    Put16(headers + 8, 0);
    Put32(headers + 10, static_cast<std::uint32_t>(bmpHeaderSize));
    // BITMAPINFOHEADER; a positive height means bottom-up rows
    std::uint8_t* info = headers + fileHeaderSize;
    Put32(info + 0, static_cast<std::uint32_t>(infoHeaderSize));
    Put32(info + 4, static_cast<std::uint32_t>(width));
    Put32(info + 8, static_cast<std::uint32_t>(height));
    Put16(info + 12, 1);
    Put16(info + 14, 24);
    Put32(info + 16, 0);  // BI_RGB
    Put32(info + 20, imageSize);
    Put32(info + 24, 0);
    Put32(info + 28, 0);
    Put32(info + 32, 0);
    Put32(info + 36, 0);
}

void ConvertToBmpRows(const std::uint8_t* source, int pitch, int width, int height, std::uint8_t* image) {
    const std::size_t rowSize = BmpRowSize(width);
    for (int i = 0; i < height; ++i) {
        const std::uint8_t* from = source + static_cast<std::ptrdiff_t>(height - 1 - i) * pitch;
        std::uint8_t* to = image + static_cast<std::size_t>(i) * rowSize;
        // A8R8G8B8 lies in memory as blue, green, red, alpha: the first three bytes are BMP's order.
        for (int x = 0; x < width; ++x) {
            to[3 * x + 0] = from[4 * x + 0];
            to[3 * x + 1] = from[4 * x + 1];
            to[3 * x + 2] = from[4 * x + 2];
        }
        std::memset(to + 3 * static_cast<std::size_t>(width), 0,
                    rowSize - 3 * static_cast<std::size_t>(width));
    }
}

void FindScreenshotName(char* name) {
    for (int k = 0; k <= 998; ++k) {
        std::snprintf(name, 14, "screen%03d.bmp", k);
        if (!EntryExists(name)) return;
    }
    // All 999 names exist: the last one tried, screen998.bmp, is written over.
}

bool WriteBmpFile(const char* name, const std::uint8_t* source, int pitch, int width, int height) {
    // One BMP row at a time: the picture is never held a second time, converted.
    const std::size_t rowSize = BmpRowSize(width);
    std::unique_ptr<std::uint8_t[]> row(new (std::nothrow) std::uint8_t[rowSize > 0 ? rowSize : 1]);
    if (row == nullptr) return false;
    std::string temporary;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < temporaryNameTries && file == nullptr; ++attempt) {
        temporary = std::string(name) + "." + std::to_string(attempt) + ".tmp";
        file = CreateNewFile(temporary.c_str());
    }
    if (file == nullptr) return false;
    std::uint8_t headers[bmpHeaderSize];
    WriteBmpHeaders(headers, width, height);
    bool written = WriteBlock(file, headers, fileHeaderSize) &&
                   WriteBlock(file, headers + fileHeaderSize, infoHeaderSize);
    // BMP rows go bottom-up: the picture's last row first.
    for (int y = height - 1; y >= 0 && written; --y) {
        ConvertToBmpRows(source + static_cast<std::ptrdiff_t>(y) * pitch, pitch, width, 1, row.get());
        written = WriteBlock(file, row.get(), rowSize);
    }
    // A full disk shows at the latest when the buffer goes out: the flush and the close say so.
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    std::error_code error;
    // rename replaces an existing entry of the name itself (a link is replaced, not followed).
    if (written) std::filesystem::rename(temporary, name, error);
    if (!written || error) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
