// Which formats the loader tries for a request, and how texels are written in each.
#include "platform/d3dx/texture_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the two halves of the format code: the ordered list of formats to try for a request, and
// the bytes a row of texels becomes in each format. Candidates copies the filled part of
// FormatCandidates' fixed array into a vector, so a count of zero becomes an empty list. Prefix
// then cuts the list to the part a case spells out, since the tables give only the head of each
// list.
std::vector<D3DFORMAT> Candidates(D3DFORMAT requested, bool wantAlpha) {
    D3DFORMAT out[d3dx::maxFormatCandidates];
    const int count = d3dx::FormatCandidates(requested, wantAlpha, out);
    return std::vector<D3DFORMAT>(out, out + count);
}

std::vector<D3DFORMAT> Prefix(const std::vector<D3DFORMAT>& all, std::size_t n) {
    // Limited to the list's length, so a list that is too short compares unequal and is not read
    // past its end.
    return std::vector<D3DFORMAT>(all.begin(), all.begin() + std::min(n, all.size()));
}

TEST(TextureFormat, CandidatesPutTheClosestFormatsFirst) {
    struct Case {
        D3DFORMAT requested;
        // With alpha wanted, an opaque request such as R5G6B5 puts formats with alpha first and
        // itself after them; without it, the requested format leads.
        bool wantAlpha;
        std::vector<D3DFORMAT> first;
    } cases[] = {
        {D3DFMT_R8G8B8, true, {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_R8G8B8}},
        {D3DFMT_R8G8B8, false, {D3DFMT_R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5}},
        {D3DFMT_UNKNOWN, false, {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}},
        {D3DFMT_UNKNOWN, true, {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5}},
        {D3DFMT_R5G6B5, true, {D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5}},
        {D3DFMT_R5G6B5, false, {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8}},
        {D3DFMT_A4R4G4B4, false, {D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5, D3DFMT_A8R8G8B8}},
        {D3DFMT_L8, false, {D3DFMT_L8, D3DFMT_X8R8G8B8}},
    };
    for (const Case& c : cases) {
        const std::vector<D3DFORMAT> all = Candidates(c.requested, c.wantAlpha);
        EXPECT_EQ(Prefix(all, c.first.size()), c.first)
            << "requested " << c.requested << " alpha " << c.wantAlpha;
        // Each format is tried once, and every list ends in formats that any device has one of.
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i], all[j]);
        // Only the heads are compared above, so the two 32-bit formats are looked for anywhere in
        // the list.
        EXPECT_NE(std::find(all.begin(), all.end(), D3DFMT_A8R8G8B8), all.end());
        EXPECT_NE(std::find(all.begin(), all.end(), D3DFMT_X8R8G8B8), all.end());
    }
}

TEST(TextureFormat, FormatsTheLoaderCannotWriteHaveNoCandidates) {
    EXPECT_TRUE(Candidates(D3DFMT_D16, false).empty());
    EXPECT_TRUE(Candidates(D3DFMT_INDEX16, true).empty());
    // Zero bytes is the answer for a format that cannot be written.
    EXPECT_EQ(d3dx::BytesPerTexel(D3DFMT_D24X8), 0u);
}

TEST(TextureFormat, TexelsAreWrittenRoundedToEachFormat) {
    // a 128, r 255, g 128, b 0; then a 127, black.
    const DWORD texels[2] = {0x80FF8000u, 0x7F000000u};
    struct Case {
        D3DFORMAT format;
        // Bytes in memory order, lowest first: 0x80FF8000 is 00 80 FF 80. In R5G6B5 the fields 31,
        // 32, 0 make 0xFC00, stored as 00 FC. The 151 for L8 agrees with weights of 0.299 for red
        // and 0.587 for green: 76.2 + 75.1 = 151.4.
        std::vector<BYTE> bytes;
    } cases[] = {
        {D3DFMT_A8R8G8B8, {0x00, 0x80, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x7F}},
        {D3DFMT_X8R8G8B8, {0x00, 0x80, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF}},
        {D3DFMT_R8G8B8, {0x00, 0x80, 0xFF, 0x00, 0x00, 0x00}},
        {D3DFMT_R5G6B5, {0x00, 0xFC, 0x00, 0x00}},    // 31, 32, 0
        {D3DFMT_X1R5G5B5, {0x00, 0xFE, 0x00, 0x80}},  // 1, 31, 16, 0
        {D3DFMT_A1R5G5B5, {0x00, 0xFE, 0x00, 0x00}},  // alpha 128 -> 1, 127 -> 0
        {D3DFMT_A4R4G4B4, {0x80, 0x8F, 0x00, 0x70}},  // 8, 15, 8, 0 and 7, 0, 0, 0
        {D3DFMT_L8, {151, 0}},
        {D3DFMT_A8, {0x80, 0x7F}},
    };
    for (const Case& c : cases) {
        // One byte more than the row needs, set to 0xEE, shows a write past the end.
        std::vector<BYTE> out(c.bytes.size() + 1, 0xEE);
        d3dx::WriteTexelRow(texels, 2, c.format, out.data());
        EXPECT_EQ(std::vector<BYTE>(out.begin(), out.end() - 1), c.bytes) << "format " << c.format;
        EXPECT_EQ(out.back(), 0xEE) << "format " << c.format << " wrote past its row";
        EXPECT_EQ(d3dx::BytesPerTexel(c.format) * 2, c.bytes.size());
    }
}

}  // namespace
