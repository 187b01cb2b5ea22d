// The glyphs behind the D3DX font: the face chosen for a GDI description, its size and its atlas.
#include <d3d8.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx/font_glyphs.h"

namespace {

using d3dx::BuildFontGlyphs;
using d3dx::FontGlyph;
using d3dx::FontGlyphs;

// The glyph table's index of a character: its 8-bit code.
constexpr int Code(char c) { return static_cast<unsigned char>(c); }

LOGFONTA Description(LONG height, LONG weight, bool italic, const char* face) {
    LOGFONTA logFont = {};
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    logFont.lfItalic = italic ? 1 : 0;
    logFont.lfCharSet = ANSI_CHARSET;
    logFont.lfQuality = ANTIALIASED_QUALITY;
    std::strncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    return logFont;
}

struct Built {
    HRESULT result;
    FontGlyphs glyphs;
    std::vector<unsigned char> coverage;
};

Built Build(const LOGFONTA& logFont) {
    Built built;
    built.result = BuildFontGlyphs(logFont, &built.glyphs, &built.coverage);
    return built;
}

#ifdef LUMAVETH_FONT_GDI
// GDI sizes the font itself, rounding ascent and descent each on its own; the glyphs must carry
// exactly what it measures.
TEXTMETRICA GdiMetrics(const LOGFONTA& logFont) {
    TEXTMETRICA metrics = {};
    HFONT font = CreateFontIndirectA(&logFont);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    EXPECT_TRUE(GetTextMetricsA(dc, &metrics));
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(font);
    return metrics;
}
#endif

// Arial is not installed here: its metric twin Liberation Sans stands in (usWinAscent 1854 and
// usWinDescent 434 of 2048 units in all four styles).
TEST(FontGlyphs, SizesTheSubstituteFaceAsGdiMapsTheHeight) {
    struct Case {
        LONG height;
        LONG weight;
        bool italic;
        const char* style;
        int cellHeight;
        int ascent;
    };
    const Case cases[] = {
        {25, FW_BOLD, false, "Bold", 25, 20},         // cell height: 25 * 1854 / 2288 = 20.26
        {-22, FW_BOLD, false, "Bold", 25, 20},        // em height: 22 * 2288 / 2048 = 24.6
        {50, FW_NORMAL, false, "Regular", 50, 41},    // 40.5
        {12, FW_DONTCARE, false, "Regular", 12, 10},  // 9.7
        {25, FW_BOLD, true, "Bold Italic", 25, 20},
        {0, FW_NORMAL, false, "Regular", 16, 13},  // GDI's default height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " weight " << c.weight);
        Built built = Build(Description(c.height, c.weight, c.italic, "Arial"));
        ASSERT_EQ(built.result, S_OK);
        EXPECT_EQ(built.glyphs.family, "Liberation Sans");
        EXPECT_EQ(built.glyphs.style, c.style);
        int cellHeight = c.cellHeight;
        int ascent = c.ascent;
#ifdef LUMAVETH_FONT_GDI
        // Within a pixel of the mapping above (Wine's GDI makes 50 pixels regular 41 + 10 = 51).
        const TEXTMETRICA gdi = GdiMetrics(Description(c.height, c.weight, c.italic, "Arial"));
        EXPECT_NEAR(gdi.tmHeight, c.cellHeight, 1);
        EXPECT_NEAR(gdi.tmAscent, c.ascent, 1);
        cellHeight = gdi.tmHeight;
        ascent = gdi.tmAscent;
#endif
        EXPECT_EQ(built.glyphs.cellHeight, cellHeight);
        EXPECT_EQ(built.glyphs.ascent, ascent);
        // A digit stands on the baseline and stays inside the cell.
        const FontGlyph& five = built.glyphs.glyphs[Code('5')];
        EXPECT_GT(five.top, cellHeight / 2);
        EXPECT_LE(five.top, ascent);
        EXPECT_GE(five.height - five.top, 0);
        EXPECT_LE(five.height - five.top, 1);
    }
}

TEST(FontGlyphs, AtlasHoldsEveryGlyphOnceAndApart) {
    Built built = Build(Description(25, FW_BOLD, false, "Arial"));
    ASSERT_EQ(built.result, S_OK);
    const FontGlyphs& g = built.glyphs;
    ASSERT_EQ(built.coverage.size(), static_cast<size_t>(g.atlasWidth) * g.atlasHeight);
    EXPECT_EQ(g.atlasWidth & (g.atlasWidth - 1), 0);
    EXPECT_EQ(g.atlasHeight & (g.atlasHeight - 1), 0);
    // Each glyph's box lies inside the atlas with a blank border, so no neighbour bleeds into it.
    for (int code = 32; code < 256; ++code) {
        const FontGlyph& glyph = g.glyphs[code];
        if (glyph.width == 0) continue;
        SCOPED_TRACE(code);
        ASSERT_GE(glyph.atlasX, 1);
        ASSERT_GE(glyph.atlasY, 1);
        ASSERT_LT(glyph.atlasX + glyph.width, g.atlasWidth);
        ASSERT_LT(glyph.atlasY + glyph.height, g.atlasHeight);
        auto at = [&](int x, int y) { return built.coverage[static_cast<size_t>(y) * g.atlasWidth + x]; };
        for (int x = glyph.atlasX - 1; x <= glyph.atlasX + glyph.width; ++x) {
            ASSERT_EQ(at(x, glyph.atlasY - 1), 0);
            ASSERT_EQ(at(x, glyph.atlasY + glyph.height), 0);
        }
        for (int y = glyph.atlasY - 1; y <= glyph.atlasY + glyph.height; ++y) {
            ASSERT_EQ(at(glyph.atlasX - 1, y), 0);
            ASSERT_EQ(at(glyph.atlasX + glyph.width, y), 0);
        }
    }
    EXPECT_EQ(g.glyphs[Code(' ')].width, 0);
    EXPECT_GT(g.glyphs[Code(' ')].advance, 0);
    // Bold Arial digits share one advance, so columns of numbers line up.
    for (char digit = '0'; digit <= '9'; ++digit)
        EXPECT_EQ(g.glyphs[Code(digit)].advance, g.glyphs[Code('0')].advance);
}

TEST(FontGlyphs, MapsTheAnsiCodePage) {
    Built built = Build(Description(25, FW_BOLD, false, "Arial"));
    ASSERT_EQ(built.result, S_OK);
    const FontGlyph* glyphs = built.glyphs.glyphs;
    auto same = [](const FontGlyph& a, const FontGlyph& b) {
        return a.atlasX == b.atlasX && a.atlasY == b.atlasY && a.width == b.width;
    };
    // Latin-1 letters carry their accents above the plain letter; Windows-1252's 0x80 is the euro.
    EXPECT_GT(glyphs[0xE9].top, glyphs[Code('e')].top);
    EXPECT_EQ(glyphs[0xE9].advance, glyphs[Code('e')].advance);
    // Codes the page leaves undefined (0x81) and control codes show the face's missing-glyph box;
    // the euro sign is a glyph of its own.
    EXPECT_GT(glyphs[0x81].width, 0);
    EXPECT_TRUE(same(glyphs[0x81], glyphs[0x01]));
    EXPECT_FALSE(same(glyphs[0x80], glyphs[0x81]));
    EXPECT_GT(glyphs[0x80].width, 0);
}

TEST(FontGlyphs, AnUnknownFaceFallsBackToAnInstalledOne) {
    Built built = Build(Description(25, FW_BOLD, false, "No Such Face Anywhere"));
    ASSERT_EQ(built.result, S_OK);
    EXPECT_FALSE(built.glyphs.family.empty());
    EXPECT_EQ(built.glyphs.cellHeight, 25);
    EXPECT_GT(built.glyphs.glyphs[Code('A')].width, 0);
}

TEST(FontGlyphs, RefusesHeightsNoTextureCanHold) {
    for (LONG height : {100000L, -100000L}) {
        Built built = Build(Description(height, FW_BOLD, false, "Arial"));
        EXPECT_EQ(built.result, D3DERR_INVALIDCALL) << height;
    }
}

}  // namespace
