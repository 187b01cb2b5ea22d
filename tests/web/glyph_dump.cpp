// The desktop's glyphs of the overlay font, for the web suite to hold the page's against: the
// FreeType back end of D3DX opens the program's font (a bold 25-pixel Arial, as
// display/screen_font.cpp describes it) and draws the printable ASCII characters, which hold every
// character the program shows (its frame-rate text and both help panels). Writes one JSON object
// to standard output: the face, the cell, and per character its box and coverage (hex, rows
// top-down). Another height or face can be asked for, to see what a wrong glyph looks like.
// Built for the build machine, beside the web build, by tests/web/web_tests.cmake.
//   glyph_dump [HEIGHT [FACE]]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/d3dx/font_rasterizer.h"

int main(int argc, char** argv) {
    LOGFONTA logFont = {};
    logFont.lfHeight = argc > 1 ? std::atoi(argv[1]) : 25;
    logFont.lfWeight = FW_BOLD;
    logFont.lfCharSet = ANSI_CHARSET;
    logFont.lfQuality = ANTIALIASED_QUALITY;
    std::snprintf(logFont.lfFaceName, sizeof logFont.lfFaceName, "%s", argc > 2 ? argv[2] : "Arial");
    std::unique_ptr<d3dx::GlyphRasterizer> rasterizer;
    if (FAILED(d3dx::OpenGlyphRasterizer(logFont, nullptr, &rasterizer))) {
        std::fprintf(stderr, "glyph_dump: no face for %s\n", logFont.lfFaceName);
        return 1;
    }
    d3dx::FaceMetrics face;
    if (!rasterizer->Size(logFont.lfHeight, &face)) {
        std::fprintf(stderr, "glyph_dump: the face cannot be sized\n");
        return 1;
    }
    std::printf("{\"family\": \"%s\", \"style\": \"%s\", \"cellHeight\": %d, \"ascent\": %d, \"glyphs\": {",
                face.family.c_str(), face.style.c_str(), face.cellHeight, face.ascent);
    for (int code = 0x20; code <= 0x7E; ++code) {
        d3dx::RasterizedGlyph glyph;
        const unsigned index = rasterizer->GlyphOf(static_cast<unsigned char>(code));
        if (index != 0 && !rasterizer->Rasterize(index, &glyph)) {
            std::fprintf(stderr, "glyph_dump: character 0x%02X cannot be drawn\n", code);
            return 1;
        }
        const d3dx::FontGlyph& m = glyph.metrics;
        std::printf(
            "%s\n\"%d\": {\"advance\": %d, \"left\": %d, \"top\": %d, \"width\": %d, \"height\": %d, "
            "\"coverage\": \"",
            code == 0x20 ? "" : ",", code, m.advance, m.left, m.top, m.width, m.height);
        for (unsigned char value : glyph.coverage) std::printf("%02x", value);
        std::printf("\"}");
    }
    std::printf("}}\n");
    return 0;
}
