// The marker structure of a JPEG file, walked without decoding it: the frame's size and colour
// model, the scans and how many blocks they decode together, the EXIF orientation, and whether the
// file ends as a whole file ends (an EOI marker after the last scan).
//
// The decoder's core refuses incomplete files and files whose scans would keep any decoder busy
// for long (see jpeg_decoder.h) before a back end sees them; the browser's decoder, for one, would
// show an incomplete file with its missing part grey.
#ifndef LUMAVETH_PLATFORM_D3DX_JPEG_STRUCTURE_H
#define LUMAVETH_PLATFORM_D3DX_JPEG_STRUCTURE_H

#include <cstddef>
#include <cstdint>

namespace d3dx {

struct JpegStructure {
    unsigned width = 0;
    unsigned height = 0;
    int components = 0;
    int scans = 0;
    bool complete = false;  // SOI, a frame, at least one scan, and EOI after the scans
    // The 8 x 8 blocks of the picture's area (its width and height in blocks, rounded up), and the
    // blocks all scans decode together: a scan decodes every block of the components it names
    // (an interleaved one whole MCUs, padding included).
    std::uint64_t pictureBlocks = 0;
    std::uint64_t scanBlocks = 0;
    // The orientation tag (0x0112) of an EXIF block (APP1): 1 (as stored) to 8; 1 without one.
    int orientation = 1;
};

// False when the bytes are no JPEG file up to the first frame header (no SOI, a segment running
// past the end, a frame header too short); scans are counted up to maxScans + 1 at most.
bool WalkJpeg(const unsigned char* bytes, std::size_t size, int maxScans, JpegStructure* structure);

}  // namespace d3dx

#endif
