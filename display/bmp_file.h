// 24-bit BMP files of screenshots: the conversion into BMP rows, the file layout, the next free
// name screen000.bmp .. screen998.bmp and the writing of a file that is whole or absent under a
// number of its own. Nothing here talks to the device (the capture is Scene::SaveScreenshot,
// screenshot.cpp).
#ifndef LUMAVETH_DISPLAY_BMP_FILE_H
#define LUMAVETH_DISPLAY_BMP_FILE_H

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

// The first of screen000.bmp .. screen998.bmp in the working directory that has no entry of any
// kind (a file, a folder, a link, even a dangling one is taken); screen998.bmp when all exist.
// name holds at least 14 bytes.
void FindScreenshotName(char* name);

// The rows of a screenshot are converted and written in blocks of about this size (one row when a
// row is larger).
inline constexpr std::size_t screenshotBlockBytes = 64 * 1024;

// Writes the headers and the picture's A8R8G8B8 rows (top-down, pitch bytes apart), converted a
// block of rows at a time as they go out, into a new file of the working directory that has no screenshot's
// name yet (screenshot_file.h), and once every byte is written gives it the first free name from
// screen000.bmp on, claimed so that nothing there is replaced: a name another program (or anything
// else) took in the meantime is passed over for the next free one. With all 999 names taken,
// screen998.bmp is replaced (the entry itself: a link there is not followed). name (at least 14
// bytes) receives the name used. False, with nothing left behind and no existing file changed,
// when any step fails (a read-only folder, a full disk, a file-size limit...).
bool WriteScreenshot(const std::uint8_t* source, int pitch, int width, int height, char* name);

#endif
