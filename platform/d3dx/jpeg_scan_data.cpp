#include "platform/d3dx/jpeg_scan_data.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <new>

namespace d3dx {

namespace {

unsigned Big16(const unsigned char* at) { return (static_cast<unsigned>(at[0]) << 8) | at[1]; }

unsigned CeilDiv(unsigned a, unsigned b) { return (a + b - 1) / b; }

// A Huffman table in the canonical form of the standard (F.2.2.3): the largest code of each length
// and where its values start; and for the codes of up to lookAheadBits bits, the length and value
// of the code each lookAheadBits-bit prefix starts with (0 where the code is longer).
constexpr int lookAheadBits = 9;

struct HuffmanTable {
    bool defined = false;
    int maxCode[18];
    int valueOffset[17];
    unsigned char values[256];
    std::uint16_t lookAhead[1 << lookAheadBits];  // length << 8 | value
};

bool ReadHuffmanTables(const unsigned char* segment, std::size_t bodySize, HuffmanTable dc[4],
                       HuffmanTable ac[4]) {
    std::size_t at = 0;
    while (at < bodySize) {
        if (bodySize - at < 17) return false;
        const int tableClass = segment[at] >> 4;
        const int id = segment[at] & 15;
        if (tableClass > 1 || id > 3) return false;
        HuffmanTable& table = tableClass == 0 ? dc[id] : ac[id];
        int total = 0;
        int code = 0;
        for (int length = 1; length <= 16; ++length) {
            const int count = segment[at + length];
            table.valueOffset[length] = total - code;
            total += count;
            code += count;
            table.maxCode[length] = count ? code - 1 : -1;
            if (code >= (1 << length)) return false;  // more codes than the length holds, as libjpeg counts
            code <<= 1;
        }
        table.maxCode[17] = 0x7FFFFFFF;
        if (total > 256 || bodySize - at - 17 < static_cast<std::size_t>(total)) return false;
        for (int i = 0; i < total; ++i) table.values[i] = segment[at + 17 + i];
        for (auto& entry : table.lookAhead) entry = 0;
        for (int length = 1, first = 0; length <= lookAheadBits; ++length) {
            const int count = segment[at + length];
            for (int i = 0; i < count; ++i) {
                const int code = table.maxCode[length] - count + 1 + i;
                const int span = 1 << (lookAheadBits - length);
                const auto entry = static_cast<std::uint16_t>(length << 8 | table.values[(first + i) & 255]);
                for (int suffix = 0; suffix < span; ++suffix)
                    table.lookAhead[(code << (lookAheadBits - length)) | suffix] = entry;
            }
            first += count;
        }
        table.defined = true;
        at += 17 + total;
    }
    return true;
}

// The bits of one scan's data, with stuffed zeros taken out; at a marker the data ends. Up to 57
// bits are read ahead into a word (never past a marker), and taken from its top.
class BitReader {
public:
    BitReader(const unsigned char* bytes, std::size_t size, std::size_t at)
        : bytes(bytes), size(size), at(at) {}

    // The next count bits (at most 16); false when the data ends first.
    bool Bits(int count, unsigned* value) {
        if (available < count && !Fill(count)) return false;
        available -= count;
        *value = static_cast<unsigned>(buffer >> available) & ((1u << count) - 1);
        return true;
    }

    bool Skip(int count) {
        unsigned ignored;
        for (; count > 16; count -= 16) {
            if (!Bits(16, &ignored)) return false;
        }
        return Bits(count, &ignored);
    }

    // -1: the data ended; -2: a code no value has.
    int Decode(const HuffmanTable& table) {
        if (available < 16) Fill(16);
        if (available >= lookAheadBits) {
            const unsigned entry =
                table.lookAhead[(buffer >> (available - lookAheadBits)) & ((1u << lookAheadBits) - 1)];
            if (entry != 0) {
                available -= static_cast<int>(entry >> 8);
                return static_cast<int>(entry & 255);
            }
        }
        for (int length = 1; length <= 16; ++length) {
            if (length > available) return -1;
            const int code = static_cast<int>(buffer >> (available - length)) & ((1 << length) - 1);
            if (code <= table.maxCode[length]) {
                available -= length;
                return table.values[(table.valueOffset[length] + code) & 255];
            }
        }
        return -2;
    }

    // At a restart: the rest of the byte is padding; skips to the next marker and takes it if it is
    // the restart marker `number`. (Bytes read ahead lie before that marker: reading stops at one.)
    bool Restart(int number) {
        available = 0;
        atMarker = false;
        while (at + 1 < size && !(bytes[at] == 0xFF && bytes[at + 1] != 0x00 && bytes[at + 1] != 0xFF)) ++at;
        if (at + 1 >= size || bytes[at + 1] != 0xD0 + number) return false;
        at += 2;
        return true;
    }

private:
    // Reads ahead while the word has room for a byte; true when at least `needed` bits are there.
    bool Fill(int needed) {
        while (available <= 56 && !atMarker && at < size) {
            if (bytes[at] != 0xFF) {
                buffer = (buffer << 8) | bytes[at++];
            } else {
                std::size_t next = at + 1;
                while (next < size && bytes[next] == 0xFF) ++next;  // fill bytes
                if (next >= size || bytes[next] != 0x00) {          // a marker
                    atMarker = true;
                    break;
                }
                buffer = (buffer << 8) | 0xFF;
                at = next + 1;
            }
            available += 8;
        }
        return available >= needed;
    }

    const unsigned char* bytes;
    std::size_t size;
    std::size_t at;
    std::uint64_t buffer = 0;
    int available = 0;  // bits of buffer not yet taken, its lowest ones
    bool atMarker = false;
};

struct Component {
    int id = 0;
    int h = 1, v = 1;
    unsigned blocksWide = 0, blocksHigh = 0;  // without the MCUs' padding
    std::uint64_t firstBlock = 0;             // in the frame's nonzero-coefficient words
};

struct Frame {
    bool seen = false;
    bool checkable = false;
    bool progressive = false;
    unsigned width = 0, height = 0;
    int count = 0;
    Component components[4];
    int hMax = 1, vMax = 1;
    std::unique_ptr<std::uint64_t[]> nonzero;  // progressive: a bit per coefficient already nonzero
};

bool ReadFrame(unsigned char marker, const unsigned char* segment, std::size_t bodySize, Frame* frame) {
    frame->seen = true;
    // Huffman-coded baseline, extended and progressive frames; the others are left to the decoder.
    frame->checkable = marker == 0xC0 || marker == 0xC1 || marker == 0xC2;
    frame->progressive = marker == 0xC2;
    if (!frame->checkable) return true;
    if (bodySize < 6) return false;
    frame->height = Big16(segment + 1);
    frame->width = Big16(segment + 3);
    frame->count = segment[5];
    if (frame->width == 0 || frame->height == 0 || frame->count < 1 || frame->count > 4 ||
        bodySize < 6 + 3 * static_cast<std::size_t>(frame->count)) {
        return false;
    }
    for (int i = 0; i < frame->count; ++i) {
        Component& c = frame->components[i];
        c.id = segment[6 + 3 * i];
        c.h = segment[7 + 3 * i] >> 4;
        c.v = segment[7 + 3 * i] & 15;
        if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4) return false;
        if (c.h > frame->hMax) frame->hMax = c.h;
        if (c.v > frame->vMax) frame->vMax = c.v;
    }
    std::uint64_t blocks = 0;
    for (int i = 0; i < frame->count; ++i) {
        Component& c = frame->components[i];
        c.blocksWide = CeilDiv(CeilDiv(frame->width * c.h, frame->hMax), 8);
        c.blocksHigh = CeilDiv(CeilDiv(frame->height * c.v, frame->vMax), 8);
        c.firstBlock = blocks;
        blocks += std::uint64_t{c.blocksWide} * c.blocksHigh;
    }
    if (frame->progressive) {
        frame->nonzero.reset(new (std::nothrow) std::uint64_t[blocks]());
        if (!frame->nonzero) return false;
    }
    return true;
}

struct ScanComponent {
    const Component* component;
    const HuffmanTable* dc;
    const HuffmanTable* ac;
};

class ScanReader {
public:
    ScanReader(Frame* frame, BitReader* bits, int ss, int se, int ah)
        : frame(frame), bits(bits), ss(ss), se(se), ah(ah) {}

    // One block of a component; false when the data ends or holds a bad code.
    bool Block(const ScanComponent& scan, unsigned bx, unsigned by) {
        if (!frame->progressive) return Sequential(scan);
        if (ss == 0) {
            unsigned bit;
            if (ah != 0) return bits->Bits(1, &bit);
            return Difference(*scan.dc);
        }
        std::uint64_t* nonzero =
            &frame->nonzero[scan.component->firstBlock + std::uint64_t{by} * scan.component->blocksWide + bx];
        return ah == 0 ? AcFirst(scan, nonzero) : AcRefine(scan, nonzero);
    }

    void Restart() { endOfBands = 0; }

private:
    bool Difference(const HuffmanTable& table) {
        const int s = bits->Decode(table);
        unsigned extra;
        return s >= 0 && bits->Bits(s & 15, &extra);
    }

    bool Sequential(const ScanComponent& scan) {
        if (!Difference(*scan.dc)) return false;
        for (int k = 1; k < 64; ++k) {
            const int rs = bits->Decode(*scan.ac);
            if (rs < 0) return false;
            const int r = rs >> 4, s = rs & 15;
            unsigned extra;
            if (s != 0) {
                k += r;
                if (!bits->Bits(s, &extra)) return false;
            } else if (r == 15) {
                k += 15;
            } else {
                break;
            }
        }
        return true;
    }

    bool EndOfBandRun(int r) {
        unsigned extra = 0;
        if (!bits->Bits(r, &extra)) return false;
        endOfBands = (1u << r) + extra;
        return true;
    }

    bool AcFirst(const ScanComponent& scan, std::uint64_t* nonzero) {
        if (endOfBands > 0) {
            --endOfBands;
            return true;
        }
        for (int k = ss; k <= se; ++k) {
            const int rs = bits->Decode(*scan.ac);
            if (rs < 0) return false;
            const int r = rs >> 4, s = rs & 15;
            unsigned extra;
            if (s != 0) {
                k += r;
                if (!bits->Bits(s, &extra)) return false;
                if (k < 64) *nonzero |= std::uint64_t{1} << k;
            } else if (r == 15) {
                k += 15;
            } else {
                if (!EndOfBandRun(r)) return false;
                --endOfBands;
                break;
            }
        }
        return true;
    }

    // The refinement of G.1.2.3: a correction bit for each coefficient already nonzero, and new
    // coefficients of magnitude one placed past the runs of zero ones.
    bool AcRefine(const ScanComponent& scan, std::uint64_t* nonzero) {
        int k = ss;
        unsigned bit;
        if (endOfBands == 0) {
            for (; k <= se; ++k) {
                const int rs = bits->Decode(*scan.ac);
                if (rs < 0) return false;
                int r = rs >> 4;
                const int s = rs & 15;
                if (s > 1) return false;  // a refinement only adds coefficients of magnitude one
                if (s != 0) {
                    if (!bits->Bits(1, &bit)) return false;
                } else if (r != 15) {
                    if (!EndOfBandRun(r)) return false;
                    break;
                }
                do {
                    if (*nonzero & (std::uint64_t{1} << k)) {
                        if (!bits->Bits(1, &bit)) return false;
                    } else if (--r < 0) {
                        break;
                    }
                    ++k;
                } while (k <= se);
                if (s != 0 && k < 64) *nonzero |= std::uint64_t{1} << k;
            }
        }
        if (endOfBands > 0) {
            // A correction bit for each nonzero coefficient left in the band.
            if (k <= se) {
                const std::uint64_t band = (~std::uint64_t{0} << k) & (~std::uint64_t{0} >> (63 - se));
                if (!bits->Skip(std::popcount(*nonzero & band))) return false;
            }
            --endOfBands;
        }
        return true;
    }

    Frame* frame;
    BitReader* bits;
    int ss, se, ah;
    unsigned endOfBands = 0;
};

// The data of the scan whose header `segment` holds, from `at`. False when it is not whole.
bool CheckScan(const unsigned char* bytes, std::size_t size, std::size_t at, const unsigned char* segment,
               std::size_t bodySize, Frame* frame, const HuffmanTable dc[4], const HuffmanTable ac[4],
               unsigned restartInterval, bool* checkable) {
    *checkable = true;
    if (bodySize < 1) return false;
    const int named = segment[0];
    if (named < 1 || named > 4 || bodySize < 1 + 2 * static_cast<std::size_t>(named) + 3) return false;
    ScanComponent scan[4];
    for (int i = 0; i < named; ++i) {
        const int id = segment[1 + 2 * i];
        const int tables = segment[2 + 2 * i];
        scan[i].component = nullptr;
        for (int c = 0; c < frame->count; ++c)
            if (frame->components[c].id == id) scan[i].component = &frame->components[c];
        if (!scan[i].component || (tables >> 4) > 3 || (tables & 15) > 3) return false;
        scan[i].dc = &dc[tables >> 4];
        scan[i].ac = &ac[tables & 15];
    }
    const int ss = segment[1 + 2 * named];
    const int se = segment[2 + 2 * named];
    const int ah = segment[3 + 2 * named] >> 4;
    if (ss > 63 || se > 63 || ss > se || (frame->progressive && ss > 0 && named != 1)) return false;
    for (int i = 0; i < named; ++i) {
        const bool needsDc = !frame->progressive || (ss == 0 && ah == 0);
        const bool needsAc = !frame->progressive || ss > 0;
        if ((needsDc && !scan[i].dc->defined) || (needsAc && !scan[i].ac->defined)) {
            *checkable = false;  // a decoder may take the standard tables
            return true;
        }
    }

    BitReader bits(bytes, size, at);
    ScanReader reader(frame, &bits, ss, se, ah);
    std::uint64_t mcusWide, mcusHigh;
    if (named == 1) {
        mcusWide = scan[0].component->blocksWide;
        mcusHigh = scan[0].component->blocksHigh;
    } else {
        mcusWide = CeilDiv(frame->width, 8 * frame->hMax);
        mcusHigh = CeilDiv(frame->height, 8 * frame->vMax);
    }
    const std::uint64_t mcus = mcusWide * mcusHigh;
    int restartNumber = 0;
    for (std::uint64_t mcu = 0; mcu < mcus; ++mcu) {
        if (restartInterval != 0 && mcu != 0 && mcu % restartInterval == 0) {
            if (!bits.Restart(restartNumber)) return false;
            restartNumber = (restartNumber + 1) & 7;
            reader.Restart();
        }
        const unsigned column = static_cast<unsigned>(mcu % mcusWide);
        const unsigned row = static_cast<unsigned>(mcu / mcusWide);
        if (named == 1) {
            if (!reader.Block(scan[0], column, row)) return false;
            continue;
        }
        for (int i = 0; i < named; ++i) {
            const Component& c = *scan[i].component;
            for (int y = 0; y < c.v; ++y)
                for (int x = 0; x < c.h; ++x) {
                    // Blocks of the MCUs' padding are coded too; only DC scans interleave, so
                    // they keep no coefficient words and any position will do.
                    const unsigned bx = column * c.h + x, by = row * c.v + y;
                    if (!reader.Block(scan[i], bx < c.blocksWide ? bx : 0, by < c.blocksHigh ? by : 0))
                        return false;
                }
        }
    }
    return true;
}

}  // namespace

bool JpegScanDataIsWhole(const unsigned char* bytes, std::size_t size) {
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
    HuffmanTable dc[4], ac[4];
    Frame frame;
    unsigned restartInterval = 0;
    std::size_t at = 2;
    while (at + 3 < size) {
        if (bytes[at] != 0xFF) {
            ++at;  // data after a scan's last block: skipped, as the decoder skips it
            continue;
        }
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF || marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xD9) return true;
        const std::size_t length = Big16(bytes + at + 2);
        if (length < 2 || at + 2 + length > size) return false;
        const unsigned char* segment = bytes + at + 4;
        const std::size_t bodySize = length - 2;
        at += 2 + length;
        const bool frameMarker =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameMarker && !frame.seen) {
            if (!ReadFrame(marker, segment, bodySize, &frame)) return false;
            if (!frame.checkable) return true;
        } else if (marker == 0xC4) {
            if (!ReadHuffmanTables(segment, bodySize, dc, ac)) return false;
        } else if (marker == 0xDD) {
            if (bodySize < 2) return false;
            restartInterval = Big16(segment);
        } else if (marker == 0xDA) {
            if (!frame.seen) return false;
            bool checkable = true;
            if (!CheckScan(bytes, size, at, segment, bodySize, &frame, dc, ac, restartInterval, &checkable))
                return false;
            if (!checkable) return true;
        }
    }
    return true;
}

}  // namespace d3dx
