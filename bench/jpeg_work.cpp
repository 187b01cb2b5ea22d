// The JPEG decoder's bounded work: how long it takes to decode, or to refuse, 8192 x 8192 progressive
// files of many scans, beside ordinary files of that size (JPEG files given on the command line).
// Usage: jpeg_work [--write FILE] [ORDINARY_JPEG...]
//   --write FILE  writes the 896-scan greyscale file of 8192 x 8192 to FILE and ends
// Prints one line per file: its name, the decoder's result and the time in milliseconds (the
// fastest of three runs).
#include <d3dx8.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx/jpeg_decoder.h"
#include "tests/d3dx_texture/flat_progressive_jpeg.h"
#include "tests/d3dx_texture/texture_fixtures.h"

namespace {

using texture_test::FlatProgressive;
using texture_test::FlatScan;

void Time(const char* name, const std::vector<BYTE>& bytes) {
    double fastest = 1e30;
    HRESULT result = S_OK;
    for (int run = 0; run < 3; ++run) {
        d3dx::TexelImage image;
        const auto start = std::chrono::steady_clock::now();
        result = d3dx::DecodeJpeg(bytes.data(), bytes.size(), d3dx::JpegLimits{}, &image, nullptr);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        fastest = std::min(fastest, took.count());
    }
    std::printf("%-44s %-8s %9.1f ms  (%zu bytes)\n", name, result == D3D_OK ? "decoded" : "refused", fastest,
                bytes.size());
}

FlatProgressive Flat(int components, std::vector<FlatScan> scans) {
    FlatProgressive file;
    file.width = 8192;
    file.height = 8192;
    file.components = components;
    file.scans = std::move(scans);
    return file;
}

// The first `count` scans of the 896-scan progression, closed with nothing else.
std::vector<FlatScan> FirstOf(std::vector<FlatScan> scans, std::size_t count) {
    scans.resize(std::min(count, scans.size()));
    return scans;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<FlatScan> everyBit = texture_test::EveryBitInAScanOfItsOwn(0);
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        const std::vector<std::uint8_t> bytes = texture_test::WriteFlatProgressive(Flat(1, everyBit));
        std::FILE* out = std::fopen(argv[2], "wb");
        if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
            std::fclose(out) != 0) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    Time("flat grey, simple progression (6 scans)",
         texture_test::WriteFlatProgressive(Flat(1, texture_test::SimpleGreyProgression())));
    for (std::size_t scans : {16, 24, 32, 48, 64, 128, 896}) {
        const std::string name = "flat grey, " + std::to_string(scans) + " one-coefficient scans";
        Time(name.c_str(), texture_test::WriteFlatProgressive(Flat(1, FirstOf(everyBit, scans))));
    }
    // The widest refinements: the whole AC band refined 13 times.
    std::vector<FlatScan> wide = {{0, 0, 0, 0, 0}, {0, 1, 63, 0, 13}};
    for (int bit = 13; bit > 0; --bit) wide.push_back({0, 1, 63, bit, bit - 1});
    Time("flat grey, AC band refined 13 times (15 scans)", texture_test::WriteFlatProgressive(Flat(1, wide)));
    std::vector<FlatScan> colour = {{-1, 0, 0, 0, 0}};
    for (int c = 0; c < 3; ++c) colour.push_back({c, 1, 63, 0, 0});
    Time("flat colour, 4 scans", texture_test::WriteFlatProgressive(Flat(3, colour)));
    // The most work an accepted colour file can ask for: 30 passes, each component's AC band sent
    // and then refined 8 times with the costliest kind of scan.
    std::vector<FlatScan> colourWide = {{-1, 0, 0, 0, 0}};
    for (int c = 0; c < 3; ++c) {
        colourWide.push_back({c, 1, 63, 0, 8});
        for (int bit = 8; bit > 0; --bit) colourWide.push_back({c, 1, 63, bit, bit - 1});
    }
    Time("flat colour, AC bands refined 8 times (28 scans)",
         texture_test::WriteFlatProgressive(Flat(3, colourWide)));
    for (int i = 1; i < argc; ++i) Time(argv[i], texture_test::ReadFile(argv[i]));
    return 0;
}
