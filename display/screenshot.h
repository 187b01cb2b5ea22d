// 24-bit BMP screenshots: the conversion, the file layout and the next-free-name search, apart from
// the capture through the device (Scene::SaveScreenshot).
#ifndef LUMAVETH_DISPLAY_SCREENSHOT_H
#define LUMAVETH_DISPLAY_SCREENSHOT_H

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t bmpHeaderSize = 54;  // 14-byte file header + 40-byte info header

// 3 * width rounded up to a multiple of 4.
std::size_t BmpRowSize(int width);
std::size_t BmpImageSize(int width, int height);

// The two headers for a width x height picture.
void WriteBmpHeaders(std::uint8_t headers[bmpHeaderSize], int width, int height);

// A8R8G8B8 rows, top-down, pitch bytes apart -> bottom-up BGR rows padded with zeros.
void ConvertToBmpRows(const std::uint8_t* source, int pitch, int width, int height, std::uint8_t* image);

// The first of screen000.bmp .. screen998.bmp in the working directory that cannot be opened for
// reading; screen998.bmp when all exist. name holds at least 14 bytes.
void FindScreenshotName(char* name);

// Writes headers and image to name. False (and nothing written) when the file cannot be created.
bool WriteBmpFile(const char* name, int width, int height, const std::uint8_t* image);

#endif
