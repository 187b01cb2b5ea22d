#include "platform/d3dx/jpeg_structure.h"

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

unsigned Big16(const unsigned char* at) { return (static_cast<unsigned>(at[0]) << 8) | at[1]; }

std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

struct Component {
    int id;
    int h, v;
};

// What the walk keeps of the frame header to count the blocks of each scan.
struct Frame {
    Component components[255];
    int count = 0;
    int hMax = 1, vMax = 1;
};

bool ReadFrame(const unsigned char* segment, std::size_t length, JpegStructure* structure, Frame* frame) {
    if (length < 8) return false;
    structure->height = Big16(segment + 1);
    structure->width = Big16(segment + 3);
    structure->components = segment[5];
    structure->pictureBlocks = CeilDiv(structure->width, 8) * CeilDiv(structure->height, 8);
    frame->count = 0;
    for (int i = 0; i < structure->components && 6 + 3 * static_cast<std::size_t>(i) + 3 <= length - 2; ++i) {
        const unsigned char* c = segment + 6 + 3 * i;
        // Sampling factors outside 1..4 are refused by every decoder; counted as 1 here.
        int h = c[1] >> 4, v = c[1] & 15;
        if (h < 1 || h > 4) h = 1;
        if (v < 1 || v > 4) v = 1;
        frame->components[frame->count++] = {c[0], h, v};
        if (h > frame->hMax) frame->hMax = h;
        if (v > frame->vMax) frame->vMax = v;
    }
    return true;
}

// The blocks one scan decodes: every block of its one component, or whole MCUs of several.
std::uint64_t ScanBlocks(const unsigned char* segment, std::size_t length, const JpegStructure& structure,
                         const Frame& frame) {
    if (length < 3) return 0;
    const int named = segment[0];
    if (length - 2 < 1 + 2 * static_cast<std::size_t>(named)) return 0;
    std::uint64_t blocks = 0;
    for (int i = 0; i < named; ++i) {
        for (int c = 0; c < frame.count; ++c) {
            const Component& component = frame.components[c];
            if (component.id != segment[1 + 2 * i]) continue;
            if (named == 1) {
                const std::uint64_t width = CeilDiv(std::uint64_t{structure.width} * component.h, frame.hMax);
                const std::uint64_t height =
                    CeilDiv(std::uint64_t{structure.height} * component.v, frame.vMax);
                blocks += CeilDiv(width, 8) * CeilDiv(height, 8);
            } else {
                blocks += CeilDiv(structure.width, 8 * frame.hMax) *
                          CeilDiv(structure.height, 8 * frame.vMax) *
                          static_cast<std::uint64_t>(component.h * component.v);
            }
            break;
        }
    }
    return blocks;
}

// The orientation of an APP1 segment holding "Exif\0\0" and a TIFF header, from the first image
// file directory; 0 when the segment holds none.
int ExifOrientation(const unsigned char* segment, std::size_t length) {
    static const unsigned char exif[] = {'E', 'x', 'i', 'f', 0, 0};
    if (length < 2 + 6 + 8) return 0;
    for (int i = 0; i < 6; ++i)
        if (segment[i] != exif[i]) return 0;
    const unsigned char* tiff = segment + 6;
    const std::size_t tiffSize = length - 2 - 6;
    bool little;
    if (tiff[0] == 'I' && tiff[1] == 'I') {
        little = true;
    } else if (tiff[0] == 'M' && tiff[1] == 'M') {
        little = false;
    } else {
        return 0;
    }
    auto read16 = [&](std::size_t at) -> unsigned {
        return little ? tiff[at] | (tiff[at + 1] << 8) : (tiff[at] << 8) | tiff[at + 1];
    };
    auto read32 = [&](std::size_t at) -> std::uint32_t {
        return little ? (std::uint32_t{read16(at + 2)} << 16) | read16(at)
                      : (std::uint32_t{read16(at)} << 16) | read16(at + 2);
    };
    if (read16(2) != 42) return 0;
    const std::uint32_t directory = read32(4);
    if (directory > tiffSize || tiffSize - directory < 2) return 0;
    const unsigned entries = read16(directory);
    for (unsigned i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + 12 * static_cast<std::size_t>(i);
        if (entry + 12 > tiffSize) return 0;
        if (read16(entry) == 0x0112) {
            const unsigned value = read16(entry + 8);
            return read16(entry + 2) == 3 && value >= 1 && value <= 8 ? static_cast<int>(value) : 0;
        }
    }
    return 0;
}

}  // namespace

bool WalkJpeg(const unsigned char* bytes, std::size_t size, int maxScans, JpegStructure* structure) {
    *structure = JpegStructure{};
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
    Frame frameHeader;
    bool frame = false;
    bool exifSeen = false;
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
        const std::size_t length = Big16(bytes + at + 2);
        if (length < 2 || at + 2 + length > size) return frame;
        const unsigned char* segment = bytes + at + 4;
        if (IsFrameMarker(marker) && !frame) {
            if (!ReadFrame(segment, length, structure, &frameHeader)) return false;
            frame = true;
        }
        if (marker == 0xE1 && !exifSeen) {
            // The first EXIF block with an orientation counts.
            const int orientation = ExifOrientation(segment, length);
            if (orientation != 0) {
                structure->orientation = orientation;
                exifSeen = true;
            }
        }
        at += 2 + length;
        if (marker == 0xDA) {
            if (!frame || ++structure->scans > maxScans) return frame;
            structure->scanBlocks += ScanBlocks(segment, length, *structure, frameHeader);
            at = SkipEntropyData(bytes, size, at);
        }
    }
    return frame;
}

}  // namespace d3dx
