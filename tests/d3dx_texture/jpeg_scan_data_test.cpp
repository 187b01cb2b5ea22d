// The check of the scans' entropy-coded data (the web back end's, before the browser decodes): it
// finds every file whole that libjpeg decodes, and refuses what libjpeg refuses of files cut short
// with an end marker put back, wherever the cut falls. libjpeg-turbo is the yardstick, so this
// runs in the Linux build.
#include "platform/d3dx/jpeg_scan_data.h"

#include <d3dx8.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flat_progressive_jpeg.h"
#include "platform/d3dx/jpeg_decoder.h"
#include "platform/d3dx/jpeg_structure.h"
#include "texture_fixtures.h"

namespace {

using texture_test::Fixture;
using texture_test::ReadFile;

bool LibjpegDecodes(const std::vector<BYTE>& bytes) {
    d3dx::TexelImage image;
    return d3dx::DecodeJpeg(bytes.data(), bytes.size(), d3dx::JpegLimits{}, &image, nullptr) == D3D_OK;
}

bool Whole(const std::vector<BYTE>& bytes) { return d3dx::JpegScanDataIsWhole(bytes.data(), bytes.size()); }

std::vector<std::vector<BYTE>> SoundFiles() {
    std::vector<std::vector<BYTE>> files;
    for (const char* name : {"red_1x1.jpg", "colour_3x5.jpg", "gradient_256x128.jpg", "grey_16x8.jpg",
                             "progressive_40x24.jpg", "cmyk_8x8.jpg", "black_beside_red_16x8.jpg"}) {
        files.push_back(ReadFile(Fixture(name)));
    }
    // Subsampled, greyscale and colour progressive files, restart markers, an EXIF block.
    for (const char* name :
         {"seed_subsampled_progressive_13x11.jpg", "seed_grey_progressive_9x7.jpg", "seed_cmyk_3x3.jpg"}) {
        files.push_back(ReadFile(std::string(LUMAVETH_TEXTURE_CORPUS "/") + name));
    }
    files.push_back(ReadFile(texture_test::EarthMap()));
    texture_test::FlatProgressive flat;
    flat.width = 100;
    flat.height = 60;
    flat.scans = texture_test::EveryBitInAScanOfItsOwn(0);
    files.push_back(texture_test::WriteFlatProgressive(flat));
    flat.restartInterval = 7;
    files.push_back(texture_test::WriteFlatProgressive(flat));
    return files;
}

TEST(JpegScanData, EveryFileLibjpegDecodesIsWhole) {
    int i = 0;
    for (const std::vector<BYTE>& file : SoundFiles()) {
        ASSERT_FALSE(file.empty()) << "file " << i;
        ASSERT_TRUE(LibjpegDecodes(file)) << "file " << i;
        EXPECT_TRUE(Whole(file)) << "file " << i;
        ++i;
    }
}

TEST(JpegScanData, ACutFileWithItsEndMarkerPutBackIsRefusedAsLibjpegRefusesIt) {
    // Cut at every byte of the small files (at 150 places of the larger ones), EOI appended: the web
    // back end's checks and libjpeg must agree on each.
    int i = 0;
    for (const std::vector<BYTE>& file : SoundFiles()) {
        const std::size_t step = file.size() < 4096 ? 1 : file.size() / 150;
        int refused = 0;
        int disagreements = 0;
        std::size_t firstDisagreement = 0;
        for (std::size_t length = 2; length + 2 < file.size(); length += step) {
            std::vector<BYTE> cut(file.begin(), file.begin() + length);
            cut.push_back(0xFF);
            cut.push_back(0xD9);
            const bool decodes = LibjpegDecodes(cut);
            // The web back end asks for the scan data only of files whose markers are complete.
            d3dx::JpegStructure structure;
            const bool accepted =
                d3dx::WalkJpeg(cut.data(), cut.size(), 1000, &structure) && structure.complete && Whole(cut);
            if (accepted != decodes && disagreements++ == 0) firstDisagreement = length;
            refused += !decodes;
        }
        EXPECT_EQ(disagreements, 0) << "file " << i << ", first at a cut of " << firstDisagreement
                                    << " bytes";
        EXPECT_GT(refused, 0) << "file " << i;
        ++i;
    }
}

TEST(JpegScanData, DamagedScanDataIsRefused) {
    const std::vector<BYTE> earth = ReadFile(texture_test::EarthMap());
    std::vector<BYTE> badCode = earth;
    // A long run of ones is no code of the map's tables.
    for (std::size_t i = earth.size() / 2; i < earth.size() / 2 + 8; ++i)
        badCode[i] = 0xFF, ++i, badCode[i] = 0x00;
    texture_test::FlatProgressive flat;
    flat.width = 100;
    flat.height = 60;
    flat.restartInterval = 5;
    flat.scans = texture_test::SimpleGreyProgression();
    std::vector<BYTE> wrongRestart = texture_test::WriteFlatProgressive(flat);
    for (std::size_t i = 0; i + 1 < wrongRestart.size(); ++i)
        if (wrongRestart[i] == 0xFF && wrongRestart[i + 1] == 0xD0) {
            wrongRestart[i + 1] = 0xD3;
            break;
        }
    for (const auto& [what, bytes] :
         {std::pair{"bad code", badCode}, std::pair{"restart out of order", wrongRestart}}) {
        EXPECT_FALSE(LibjpegDecodes(bytes)) << what;
        EXPECT_FALSE(Whole(bytes)) << what;
    }
}

}  // namespace
