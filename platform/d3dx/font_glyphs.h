// The glyphs of one D3DX font, rasterised once: anti-aliased coverage of every 8-bit ANSI
// character packed into one atlas, and the metrics that place each glyph on a line. The sizing
// limits, the packing and the failures are the same on every platform; the glyphs themselves come
// from a back end (font_rasterizer.h): FreeType on Linux, GDI on Windows, the browser's canvas
// text in the web build.
#ifndef LUMAVETH_PLATFORM_D3DX_FONT_GLYPHS_H
#define LUMAVETH_PLATFORM_D3DX_FONT_GLYPHS_H

#include <windows.h>

#include <string>
#include <vector>

namespace d3dx {

struct FontGlyph {
    int atlasX = 0;  // top-left texel of the glyph's coverage in the atlas
    int atlasY = 0;
    int width = 0;  // coverage size in pixels; 0 for blank glyphs such as the space
    int height = 0;
    int left = 0;     // pixels from the pen position to the coverage's left column
    int top = 0;      // pixels from the baseline up to the coverage's top row
    int advance = 0;  // whole pixels the pen moves on
};

struct FontGlyphs {
    int cellHeight = 0;  // line height: ascent + descent, internal leading included, as GDI's tmHeight
    int ascent = 0;      // cell top to baseline, as GDI's tmAscent
    int atlasWidth = 0;  // powers of two
    int atlasHeight = 0;
    FontGlyph glyphs[256];  // by 8-bit code; codes the face lacks show its missing-glyph box
    std::string family;     // the face that was used, e.g. "Liberation Sans"
    std::string style;      // "Regular", "Bold", "Italic" or "Bold Italic" (or the face's own name)
};

// Finds the face for the description (the named face or its substitute, else the default sans
// face), sizes it as GDI sizes the description's height and rasterises the glyphs. `font` is the
// GDI font the description came from, where there is one (the GDI back end draws with it; without
// it, a font is made from the description). coverage receives atlasWidth x atlasHeight bytes,
// rows top-down, 0 = empty, 255 = fully covered.
// E_FAIL when no usable face exists, D3DERR_INVALIDCALL for a height no font can have.
HRESULT BuildFontGlyphs(const LOGFONTA& logFont, FontGlyphs* glyphs, std::vector<unsigned char>* coverage,
                        HFONT font = nullptr);

}  // namespace d3dx

#endif
