// The marker structure of a JPEG file, walked without decoding it: the frame's size and colour
// model, the number of scans, and whether the file ends as a whole file ends (an EOI marker after
// the last scan). The browser's decoder shows truncated files with their missing part grey; this
// walk lets the web back end refuse them, as libjpeg's does.
#ifndef LUMAVETH_PLATFORM_D3DX_WEB_JPEG_STRUCTURE_H
#define LUMAVETH_PLATFORM_D3DX_WEB_JPEG_STRUCTURE_H

#include <cstddef>

namespace d3dx {

struct JpegStructure {
    unsigned width = 0;
    unsigned height = 0;
    int components = 0;
    int scans = 0;
    bool complete = false;  // SOI, a frame, at least one scan, and EOI after the scans
};

// False when the bytes are no JPEG file up to the first frame header (no SOI, a segment running
// past the end, a frame header too short); scans are counted up to maxScans + 1 at most.
bool WalkJpeg(const unsigned char* bytes, std::size_t size, int maxScans, JpegStructure* structure);

}  // namespace d3dx

#endif
