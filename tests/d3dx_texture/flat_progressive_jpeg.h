// Progressive JPEG files of a flat mid-grey picture, written by hand with any sequence of scans: every
// coefficient is zero, so a DC scan costs a bit per block and an AC scan a few bytes of end-of-band
// runs, and a file of 8192 x 8192 with hundreds of scans stays a few megabytes. Portable (no
// libjpeg), so the same files reach the Windows build's decoder.
#ifndef LUMAVETH_TESTS_D3DX_TEXTURE_FLAT_PROGRESSIVE_JPEG_H
#define LUMAVETH_TESTS_D3DX_TEXTURE_FLAT_PROGRESSIVE_JPEG_H

#include <cstdint>
#include <vector>

namespace texture_test {

struct FlatScan {
    int component;  // index into the frame's components; -1: all of them, interleaved (DC scans only)
    int ss, se;     // spectral selection
    int ah, al;     // successive approximation
};

struct FlatProgressive {
    unsigned width = 8;
    unsigned height = 8;
    int components = 1;            // 1 (greyscale) or 3 (YCbCr), each sampled 1 x 1
    unsigned restartInterval = 0;  // MCUs between restart markers; 0: none
    std::vector<FlatScan> scans;
};

// The most scans a valid progression can have for one component: each of the 64 coefficients in a
// scan of its own, sent first with 13 bits held back, then refined bit by bit: 64 x 14 = 896.
inline std::vector<FlatScan> EveryBitInAScanOfItsOwn(int component) {
    std::vector<FlatScan> scans;
    for (int k = 0; k < 64; ++k) {
        scans.push_back({component, k, k, 0, 13});
        for (int bit = 13; bit > 0; --bit) scans.push_back({component, k, k, bit, bit - 1});
    }
    return scans;
}

// The progression libjpeg's jpeg_simple_progression writes for greyscale: six scans.
inline std::vector<FlatScan> SimpleGreyProgression() {
    return {{0, 0, 0, 0, 1},  {0, 1, 5, 0, 2}, {0, 6, 63, 0, 2},
            {0, 1, 63, 2, 1}, {0, 0, 0, 1, 0}, {0, 1, 63, 1, 0}};
}

namespace flat_detail {

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>* out) : out(out) {}
    void Put(unsigned value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            current = static_cast<std::uint8_t>((current << 1) | ((value >> i) & 1));
            if (++filled == 8) Flush();
        }
    }
    // The last byte is padded with ones, as the standard asks.
    void Finish() {
        while (filled != 0) Put(1, 1);
    }

private:
    void Flush() {
        out->push_back(current);
        if (current == 0xFF) out->push_back(0x00);
        current = 0;
        filled = 0;
    }
    std::vector<std::uint8_t>* out;
    std::uint8_t current = 0;
    int filled = 0;
};

inline void Segment(std::vector<std::uint8_t>* out, std::uint8_t marker,
                    const std::vector<std::uint8_t>& body) {
    out->push_back(0xFF);
    out->push_back(marker);
    const std::size_t length = body.size() + 2;
    out->push_back(static_cast<std::uint8_t>(length >> 8));
    out->push_back(static_cast<std::uint8_t>(length));
    out->insert(out->end(), body.begin(), body.end());
}

}  // namespace flat_detail

inline std::vector<std::uint8_t> WriteFlatProgressive(const FlatProgressive& file) {
    using flat_detail::Segment;
    std::vector<std::uint8_t> out = {0xFF, 0xD8};
    std::vector<std::uint8_t> quant = {0x00};
    quant.insert(quant.end(), 64, 1);
    Segment(&out, 0xDB, quant);
    std::vector<std::uint8_t> frame = {8,
                                       static_cast<std::uint8_t>(file.height >> 8),
                                       static_cast<std::uint8_t>(file.height),
                                       static_cast<std::uint8_t>(file.width >> 8),
                                       static_cast<std::uint8_t>(file.width),
                                       static_cast<std::uint8_t>(file.components)};
    for (int c = 0; c < file.components; ++c) {
        frame.insert(frame.end(), {static_cast<std::uint8_t>(c + 1), 0x11, 0x00});
    }
    Segment(&out, 0xC2, frame);
    // DC: one code, "0", for a difference of category 0. AC: the fifteen end-of-band runs EOB0 ..
    // EOB14, each a code of four bits.
    std::vector<std::uint8_t> tables = {0x00, 1};
    tables.insert(tables.end(), 15, 0);
    tables.push_back(0x00);
    tables.push_back(0x10);
    tables.insert(tables.end(), {0, 0, 0, 15});
    tables.insert(tables.end(), 12, 0);
    for (unsigned r = 0; r < 15; ++r) tables.push_back(static_cast<std::uint8_t>(r << 4));
    Segment(&out, 0xC4, tables);
    if (file.restartInterval != 0) {
        Segment(&out, 0xDD,
                {static_cast<std::uint8_t>(file.restartInterval >> 8),
                 static_cast<std::uint8_t>(file.restartInterval)});
    }

    const unsigned blocks = ((file.width + 7) / 8) * ((file.height + 7) / 8);
    for (const FlatScan& scan : file.scans) {
        std::vector<std::uint8_t> header;
        const int first = scan.component < 0 ? 0 : scan.component;
        const int count = scan.component < 0 ? file.components : 1;
        header.push_back(static_cast<std::uint8_t>(count));
        for (int c = first; c < first + count; ++c)
            header.insert(header.end(), {static_cast<std::uint8_t>(c + 1), 0x00});
        header.insert(header.end(), {static_cast<std::uint8_t>(scan.ss), static_cast<std::uint8_t>(scan.se),
                                     static_cast<std::uint8_t>((scan.ah << 4) | scan.al)});
        Segment(&out, 0xDA, header);
        // Each restart interval is coded on its own: its data padded to a byte, then RSTn.
        const unsigned interval = file.restartInterval != 0 ? file.restartInterval : blocks;
        for (unsigned first = 0, restart = 0; first < blocks; first += interval, ++restart) {
            if (first != 0) {
                out.push_back(0xFF);
                out.push_back(static_cast<std::uint8_t>(0xD0 + ((restart - 1) & 7)));
            }
            const unsigned mcus = blocks - first < interval ? blocks - first : interval;
            flat_detail::BitWriter bits(&out);
            if (scan.ss == 0) {
                // First DC scan: the code "0" per block; a refinement: one raw zero bit per block.
                for (unsigned i = 0; i < mcus * count; ++i) bits.Put(0, 1);
            } else {
                // Every block of the band is empty: end-of-band runs of at most 32767 blocks.
                for (unsigned left = mcus; left > 0;) {
                    const unsigned run = left < 32767 ? left : 32767;
                    unsigned r = 0;
                    while ((2u << r) <= run) ++r;
                    bits.Put(r, 4);  // the code of EOBr is r in four bits
                    bits.Put(run - (1u << r), static_cast<int>(r));
                    left -= run;
                }
            }
            bits.Finish();
        }
    }
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

}  // namespace texture_test

#endif
