// The font's glyph back end on Windows: the program's own GDI font selected into a memory device
// context, measured with GetTextMetricsA and drawn glyph by glyph with GetGlyphOutlineA as 65-level
// anti-aliased coverage (GGO_GRAY8_BITMAP), as the real D3DX draws its glyphs.
#include <windows.h>

#include <d3d8.h>

#include <new>

#include "platform/d3dx/font_rasterizer.h"

namespace d3dx {

namespace {

constexpr WORD missingGlyph = 0xFFFF;  // what GetGlyphIndicesA marks a code the face lacks with
constexpr unsigned grayLevels = 64;    // GGO_GRAY8_BITMAP coverage runs 0..64

std::string StyleName(const TEXTMETRICA& metrics) {
    bool bold = metrics.tmWeight >= FW_SEMIBOLD;
    bool italic = metrics.tmItalic != 0;
    if (bold && italic) return "Bold Italic";
    if (bold) return "Bold";
    if (italic) return "Italic";
    return "Regular";
}

class GdiRasterizer final : public GlyphRasterizer {
public:
    GdiRasterizer(HDC dc, HFONT font, bool ownFont) : dc(dc), font(font), ownFont(ownFont) {
        previous = SelectObject(dc, font);
    }

    ~GdiRasterizer() override {
        SelectObject(dc, previous);
        DeleteDC(dc);
        if (ownFont) DeleteObject(font);
    }

    bool Selected() const { return previous != nullptr && previous != HGDI_ERROR; }

    // GDI has sized the font itself when it was created; the description's height is its own.
    bool Size(LONG /*height*/, FaceMetrics* metrics) override {
        TEXTMETRICA text = {};
        if (!GetTextMetricsA(dc, &text) || text.tmHeight <= 0) {
            return false;
        }
        char face[LF_FACESIZE] = {};
        if (GetTextFaceA(dc, LF_FACESIZE, face) <= 0) face[0] = 0;
        face[LF_FACESIZE - 1] = 0;
        metrics->cellHeight = text.tmHeight;
        metrics->ascent = text.tmAscent;
        metrics->family = face;
        metrics->style = StyleName(text);
        return true;
    }

    // Codes the face lacks all map to glyph 0, the face's missing-glyph box.
    unsigned GlyphOf(unsigned char code) override {
        char text = static_cast<char>(code);
        WORD index = missingGlyph;
        if (GetGlyphIndicesA(dc, &text, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR ||
            index == missingGlyph) {
            return 0;
        }
        return index;
    }

    bool Rasterize(unsigned glyph, RasterizedGlyph* out) override {
        const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        const UINT format = GGO_GRAY8_BITMAP | GGO_GLYPH_INDEX;
        GLYPHMETRICS metrics = {};
        DWORD size = GetGlyphOutlineA(dc, glyph, format, &metrics, 0, nullptr, &identity);
        if (size == GDI_ERROR) {
            return false;
        }
        out->metrics.advance = metrics.gmCellIncX;
        out->metrics.left = metrics.gmptGlyphOrigin.x;
        out->metrics.top = metrics.gmptGlyphOrigin.y;
        if (size == 0) {
            return true;  // a blank glyph (GDI still reports a 1 x 1 box): only its advance matters
        }
        const UINT width = metrics.gmBlackBoxX;
        const UINT height = metrics.gmBlackBoxY;
        const UINT pitch = (width + 3) & ~3u;  // rows are DWORD-aligned
        if (width == 0 || height == 0 || static_cast<size_t>(pitch) * height > size) {
            return false;
        }
        bits.resize(size);
        if (GetGlyphOutlineA(dc, glyph, format, &metrics, size, bits.data(), &identity) == GDI_ERROR) {
            return false;
        }
        out->metrics.width = static_cast<int>(width);
        out->metrics.height = static_cast<int>(height);
        out->coverage.resize(static_cast<size_t>(width) * height);
        for (UINT row = 0; row < height; ++row) {
            for (UINT x = 0; x < width; ++x) {
                unsigned level = bits[static_cast<size_t>(row) * pitch + x];
                if (level > grayLevels) level = grayLevels;
                out->coverage[static_cast<size_t>(row) * width + x] =
                    static_cast<unsigned char>((level * 255 + grayLevels / 2) / grayLevels);
            }
        }
        return true;
    }

private:
    HDC dc;
    HFONT font;
    bool ownFont;
    HGDIOBJ previous = nullptr;
    std::vector<unsigned char> bits;
};

}  // namespace

HRESULT OpenGlyphRasterizer(const LOGFONTA& logFont, HFONT font,
                            std::unique_ptr<GlyphRasterizer>* rasterizer) {
    bool ownFont = font == nullptr;
    if (ownFont) {
        font = CreateFontIndirectA(&logFont);
        if (font == nullptr) return E_FAIL;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) {
        if (ownFont) DeleteObject(font);
        return E_FAIL;
    }
    auto* made = new (std::nothrow) GdiRasterizer(dc, font, ownFont);
    if (made == nullptr) {
        DeleteDC(dc);
        if (ownFont) DeleteObject(font);
        return E_OUTOFMEMORY;
    }
    rasterizer->reset(made);
    return made->Selected() ? S_OK : E_FAIL;
}

}  // namespace d3dx
