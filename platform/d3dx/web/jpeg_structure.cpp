#include "platform/d3dx/web/jpeg_structure.h"

namespace d3dx {

namespace {

bool IsFrameMarker(unsigned char marker) {
    // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Past the entropy-coded data that starts at `at`: the position of the next marker other than a
// stuffed zero or a restart marker, or size when there is none.
std::size_t SkipEntropyData(const unsigned char* bytes, std::size_t size, std::size_t at) {
    while (at + 1 < size) {
        if (bytes[at] == 0xFF) {
            const unsigned char next = bytes[at + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
                at += next == 0xFF ? 1 : 2;
                continue;
            }
            return at;
        }
        ++at;
    }
    return size;
}

}  // namespace

bool WalkJpeg(const unsigned char* bytes, std::size_t size, int maxScans, JpegStructure* structure) {
    *structure = JpegStructure{};
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
    bool frame = false;
    std::size_t at = 2;
    while (at + 1 < size) {
        if (bytes[at] != 0xFF) return frame;  // bytes where a marker belongs
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill bytes before a marker
            ++at;
            continue;
        }
        if (marker == 0xD9) {
            structure->complete = frame && structure->scans > 0;
            return frame;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
            at += 2;
            continue;
        }
        if (at + 3 >= size) return frame;
        const std::size_t length = (static_cast<std::size_t>(bytes[at + 2]) << 8) | bytes[at + 3];
        if (length < 2 || at + 2 + length > size) return frame;
        const unsigned char* segment = bytes + at + 4;
        if (IsFrameMarker(marker) && !frame) {
            if (length < 8) return false;
            structure->height = (static_cast<unsigned>(segment[1]) << 8) | segment[2];
            structure->width = (static_cast<unsigned>(segment[3]) << 8) | segment[4];
            structure->components = segment[5];
            frame = true;
        }
        at += 2 + length;
        if (marker == 0xDA) {
            if (!frame || ++structure->scans > maxScans) return frame;
            at = SkipEntropyData(bytes, size, at);
        }
    }
    return frame;
}

}  // namespace d3dx
