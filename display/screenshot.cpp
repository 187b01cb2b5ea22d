// Screenshots: the front buffer copied into a system-memory surface, converted to bottom-up BGR
// rows and written as an uncompressed 24-bit BMP under the next free name screen000.bmp ..
// screen998.bmp. Only the capture talks to the device.
#include "display/screenshot.h"

#include <d3d8.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "display/display.h"
#include "display/scene.h"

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
        std::FILE* existing = std::fopen(name, "r");
        if (existing == nullptr) return;
        std::fclose(existing);
    }
    // All 999 names exist: the last one tried, screen998.bmp, is written over.
}

bool WriteBmpFile(const char* name, int width, int height, const std::uint8_t* image) {
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr) return false;
    std::uint8_t headers[bmpHeaderSize];
    WriteBmpHeaders(headers, width, height);
    std::fwrite(headers, fileHeaderSize, 1, file);
    std::fwrite(headers + fileHeaderSize, infoHeaderSize, 1, file);
    const std::size_t imageSize = BmpImageSize(width, height);
    if (imageSize > 0) std::fwrite(image, imageSize, 1, file);
    std::fclose(file);
    return true;
}

void Scene::SaveScreenshot() {
    D3DDISPLAYMODE mode = {};
    device->GetDisplayMode(&mode);
    IDirect3DSurface8* surface = nullptr;
    if (device->CreateImageSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, &surface) != 0) {
        // Some drivers hand out the surface along with a nonzero code; it is ours to release.
        if (surface != nullptr) surface->Release();
        return;
    }
    if (surface == nullptr) return;
    if (device->GetFrontBuffer(surface) != 0) {
        surface->Release();
        return;
    }
    D3DSURFACE_DESC desc = {};
    surface->GetDesc(&desc);
    D3DLOCKED_RECT locked = {};
    if (surface->LockRect(&locked, nullptr, D3DLOCK_READONLY) != 0) {
        surface->Release();
        return;
    }
    const int width = static_cast<int>(desc.Width);
    const int height = static_cast<int>(desc.Height);
    std::uint8_t* image = new (std::nothrow) std::uint8_t[BmpImageSize(width, height)];
    if (image == nullptr) {
        surface->UnlockRect();
        surface->Release();
        return;
    }
    ConvertToBmpRows(static_cast<const std::uint8_t*>(locked.pBits), locked.Pitch, width, height, image);
    surface->UnlockRect();
    surface->Release();
    char name[16];
    FindScreenshotName(name);
    WriteBmpFile(name, width, height, image);
    delete[] image;
}
