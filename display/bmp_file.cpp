// The BMP side of screenshots: row conversion, the 54-byte headers, the name search, and a file
// written before it has a screenshot's name and then given the first free one, so that no
// screenshot is ever partial and none takes another's place.
#include "display/bmp_file.h"

#include <atomic>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "display/screenshot_file.h"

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
constexpr int lastScreenshotNumber = 998;

// number is 0 .. 998: three digits, 14 bytes with the terminating zero.
void FormatScreenshotName(int number, char* name) {
    std::snprintf(name, 14, "screen%03u.bmp", static_cast<unsigned>(number) % 1000u);
}

// Which names of screenshots the folder has. The first few are looked at one by one; past those the
// folder is read once, so that a folder of hundreds of shots takes a few calls rather than a look
// at each name before the free one, and a folder of many other files is not read for each shot.
// What the reading found is only a hint: a number it leaves out is still looked at by name (a file
// system that ignores case, or an entry made since, has it under another spelling).
class TakenNames {
public:
    bool Taken(int number, const char* name) {
        if (!folderRead && ++looks > looksBeforeReading) ReadFolder();
        if (found[static_cast<std::size_t>(number)]) return true;
        return FolderEntryExists(name);
    }

private:
    static constexpr int looksBeforeReading = 32;

    void ReadFolder() {
        folderRead = true;
        ForEachFolderEntry(
            [](const char* name, void* context) {
                const int number = NumberOf(name);
                if (number >= 0)
                    static_cast<TakenNames*>(context)->found[static_cast<std::size_t>(number)] = true;
            },
            this);
    }

    // The number of a name spelt exactly as a screenshot's, or -1.
    static int NumberOf(const char* name) {
        constexpr const char pattern[] = "screen###.bmp";
        if (std::strlen(name) != sizeof pattern - 1) return -1;
        int number = 0;
        for (std::size_t i = 0; i < sizeof pattern - 1; ++i) {
            if (pattern[i] != '#') {
                if (name[i] != pattern[i]) return -1;
            } else if (name[i] >= '0' && name[i] <= '9') {
                number = number * 10 + static_cast<int>(name[i] - '0');
            } else {
                return -1;
            }
        }
        return number <= lastScreenshotNumber ? number : -1;
    }

    int looks = 0;
    bool folderRead = false;
    std::bitset<lastScreenshotNumber + 1> found;
};

// The first number from `from` whose name has no entry; 998 when all up to it exist.
int FindFreeNumber(TakenNames& taken, int from) {
    char name[14];
    for (int k = from; k < lastScreenshotNumber; ++k) {
        FormatScreenshotName(k, name);
        if (!taken.Taken(k, name)) return k;
    }
    return lastScreenshotNumber;
}

// Once a named file has been given a name where an anonymous one could not be, screenshots are
// written as named files from then on, instead of twice each.
std::atomic<bool> anonymousFilesNamed{true};

bool WritePicture(ScreenshotFile& file, const std::uint8_t* source, int pitch, int width, int height,
                  std::uint8_t* block, int rowsPerBlock) {
    std::uint8_t headers[bmpHeaderSize];
    WriteBmpHeaders(headers, width, height);
    if (!file.Write(headers, bmpHeaderSize)) return false;
    const std::size_t rowSize = BmpRowSize(width);
    if (rowSize > 0) {
        // BMP rows go bottom-up: the picture's last rows first, a block of them per write.
        for (int end = height; end > 0;) {
            const int rows = end < rowsPerBlock ? end : rowsPerBlock;
            const int top = end - rows;
            ConvertToBmpRows(source + static_cast<std::ptrdiff_t>(top) * pitch, pitch, width, rows, block);
            if (!file.Write(block, rowSize * static_cast<std::size_t>(rows))) return false;
            end = top;
        }
    }
    // A full disk may show only when the file is closed: Finish says so.
    return file.Finish();
}

// Gives the finished file the first free name from screen000.bmp on; a name taken after the search
// saw it free is passed over. All taken: screen998.bmp is replaced.
ScreenshotFile::Claim ClaimFirstFreeName(ScreenshotFile& file, char* name) {
    TakenNames taken;
    for (int k = FindFreeNumber(taken, 0); k <= lastScreenshotNumber; k = FindFreeNumber(taken, k + 1)) {
        FormatScreenshotName(k, name);
        const ScreenshotFile::Claim claim = file.ClaimName(name);
        if (claim != ScreenshotFile::Claim::Taken) return claim;
        if (k == lastScreenshotNumber) break;
    }
    FormatScreenshotName(lastScreenshotNumber, name);
    return file.ReplaceName(name) ? ScreenshotFile::Claim::Done : ScreenshotFile::Claim::Failed;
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
        // Each pixel but the last goes over as four bytes, the fourth overwritten by the next pixel.
        for (int x = 0; x + 1 < width; ++x) std::memcpy(to + 3 * x, from + 4 * x, 4);
        if (width > 0) std::memcpy(to + 3 * (width - 1), from + 4 * (width - 1), 3);
        std::memset(to + 3 * static_cast<std::size_t>(width), 0,
                    rowSize - 3 * static_cast<std::size_t>(width));
    }
}

void FindScreenshotName(char* name) {
    TakenNames taken;
    FormatScreenshotName(FindFreeNumber(taken, 0), name);
}

bool WriteScreenshot(const std::uint8_t* source, int pitch, int width, int height, char* name) {
    // Converted a block of rows at a time: the picture is never held a second time, and the file
    // gets a few dozen writes rather than one per row, which cost the kernel about four times
    // as much at 1024 x 768 (3 KiB each).
    const std::size_t rowSize = BmpRowSize(width);
    const int rowsPerBlock =
        rowSize > 0 && rowSize < screenshotBlockBytes ? static_cast<int>(screenshotBlockBytes / rowSize) : 1;
    const std::size_t blockSize = rowSize * static_cast<std::size_t>(rowsPerBlock);
    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[blockSize > 0 ? blockSize : 1]);
    if (block == nullptr) return false;
    bool anonymousFailed = false;
    for (const ScreenshotFile::Kind kind : {ScreenshotFile::Kind::Anonymous, ScreenshotFile::Kind::Named}) {
        if (kind == ScreenshotFile::Kind::Anonymous && !anonymousFilesNamed) continue;
        ScreenshotFile file;
        // Where anonymous files are refused (Windows, some file systems) a named one is made.
        if (!file.Create(kind)) continue;
        if (!WritePicture(file, source, pitch, width, height, block.get(), rowsPerBlock)) return false;
        const ScreenshotFile::Claim claim = ClaimFirstFreeName(file, name);
        if (claim == ScreenshotFile::Claim::Done) {
            if (anonymousFailed) anonymousFilesNamed = false;
            return true;
        }
        // An anonymous file that could not be given a name (no /proc, no right to link the
        // descriptor): the same picture once more as a named file.
        if (kind == ScreenshotFile::Kind::Named) return false;
        anonymousFailed = true;
    }
    return false;
}
