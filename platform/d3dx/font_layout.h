// Placing glyphs of a text as pre-transformed quads, cut to a clipping rectangle.
//
// Pixel centres of pre-transformed vertices lie at integer coordinates, so a glyph whose coverage
// starts at pixel column x and is w pixels wide spans x - 0.5 .. x + w - 0.5: each pixel centre
// then samples the centre of its own texel.
#ifndef LUMAVETH_PLATFORM_D3DX_FONT_LAYOUT_H
#define LUMAVETH_PLATFORM_D3DX_FONT_LAYOUT_H

#include <d3d8.h>

#include "platform/d3dx/font_glyphs.h"

namespace d3dx {

struct FontVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
static_assert(sizeof(FontVertex) == 28, "the pre-transformed vertex of the glyph quads");

constexpr int fontQuadVertices = 6;  // two triangles of a triangle list

// Writes the quad of the glyph for code, its pen at penX on the line whose baseline is at row
// baseline, cut to clip (null: drawn whole). Returns the vertices written: fontQuadVertices, or 0
// when nothing of the glyph is left to draw.
int GlyphQuad(const FontGlyphs& glyphs, unsigned char code, int penX, int baseline, const RECT* clip,
              D3DCOLOR color, FontVertex* out);

// A carriage return, a line feed, or the pair, ends a line. Returns the characters the break
// takes at text[i] (0: no break there).
int LineBreakLength(const char* text, int count, int i);

// The widest line's width in pixels and the number of lines of count characters (0 lines for none).
void MeasureText(const FontGlyphs& glyphs, const char* text, int count, int* width, int* lines);

}  // namespace d3dx

#endif
