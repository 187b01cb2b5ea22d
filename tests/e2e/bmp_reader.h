// Reads the program's 24-bit screenshots back into top-down RGB pixels.
#ifndef LUMAVETH_TESTS_E2E_BMP_READER_H
#define LUMAVETH_TESTS_E2E_BMP_READER_H

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // top row first
    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// False when the file is not an uncompressed bottom-up 24-bit BMP of the size its headers give.
bool ReadBmp(const std::string& path, Picture& picture);

#endif
