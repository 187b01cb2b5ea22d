// What the font core (font_glyphs.cpp) asks of a glyph back end: open the face a GDI font
// description names, size it as GDI does, and draw single glyphs as 8-bit coverage. One back end
// is built per platform: linux/font_glyphs_freetype.cpp (FreeType + fontconfig),
// windows/font_glyphs_gdi.cpp or web/font_glyphs_canvas.cpp (the browser's canvas text).
#ifndef LUMAVETH_PLATFORM_D3DX_FONT_RASTERIZER_H
#define LUMAVETH_PLATFORM_D3DX_FONT_RASTERIZER_H

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx/font_glyphs.h"

namespace d3dx {

struct FaceMetrics {
    int cellHeight = 0;  // as GDI's tmHeight
    int ascent = 0;      // as GDI's tmAscent
    std::string family;
    std::string style;
};

// One glyph before packing: its metrics (the atlas position is left to the core) and its
// coverage, width x height bytes, rows top-down.
struct RasterizedGlyph {
    FontGlyph metrics;
    std::vector<unsigned char> coverage;
};

class GlyphRasterizer {
public:
    virtual ~GlyphRasterizer() = default;
    // Sizes the face for a description's height (positive: cell height, negative: em height,
    // 0: GDI's default). False when the face cannot have that size.
    virtual bool Size(LONG height, FaceMetrics* metrics) = 0;
    // The face's glyph for an 8-bit ANSI code; codes the face lacks share its missing glyph.
    virtual unsigned GlyphOf(unsigned char code) = 0;
    // False when the glyph cannot be drawn; it then shows as nothing.
    virtual bool Rasterize(unsigned glyph, RasterizedGlyph* out) = 0;
};

// The face for the description (or for `font`, the GDI font it came from, where the back end
// draws with GDI). E_FAIL when no usable face exists.
HRESULT OpenGlyphRasterizer(const LOGFONTA& logFont, HFONT font,
                            std::unique_ptr<GlyphRasterizer>* rasterizer);

}  // namespace d3dx

#endif
