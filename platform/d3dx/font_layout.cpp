// Laying out a text: its glyphs as pre-transformed quads on the baseline, clipped to the rectangle.
#include "platform/d3dx/font_layout.h"

namespace d3dx {

int GlyphQuad(const FontGlyphs& glyphs, unsigned char code, int penX, int baseline, const RECT* clip,
              D3DCOLOR color, FontVertex* out) {
    const FontGlyph& glyph = glyphs.glyphs[code];
    if (glyph.width == 0 || glyph.height == 0) {
        return 0;
    }
    // Pixel ranges [left, right) x [top, bottom) and the texel the top-left pixel shows.
    long left = static_cast<long>(penX) + glyph.left;
    long top = static_cast<long>(baseline) - glyph.top;
    long right = left + glyph.width;
    long bottom = top + glyph.height;
    long texelX = glyph.atlasX;
    long texelY = glyph.atlasY;
    if (clip != nullptr) {
        // Cutting the left or top edge moves the first texel by the same amount, so the rest of
        // the glyph stays in place. With left 10, width 8 and clip->left 13, texelX grows by 3 and
        // columns 13 to 17 remain.
        if (left < clip->left) {
            texelX += clip->left - left;
            left = clip->left;
        }
        if (top < clip->top) {
            texelY += clip->top - top;
            top = clip->top;
        }
        if (right > clip->right) right = clip->right;
        if (bottom > clip->bottom) bottom = clip->bottom;
    }
    // A glyph wholly outside the rectangle ends up with crossed or equal edges and writes nothing
    // to out.
    if (left >= right || top >= bottom) {
        return 0;
    }
    float x0 = static_cast<float>(left) - 0.5f;
    float y0 = static_cast<float>(top) - 0.5f;
    float x1 = static_cast<float>(right) - 0.5f;
    float y1 = static_cast<float>(bottom) - 0.5f;
    float scaleU = 1.0f / static_cast<float>(glyphs.atlasWidth);
    float scaleV = 1.0f / static_cast<float>(glyphs.atlasHeight);
    float u0 = static_cast<float>(texelX) * scaleU;
    float v0 = static_cast<float>(texelY) * scaleV;
    // Uses the clipped size, which keeps one texel per pixel after a cut.
    float u1 = static_cast<float>(texelX + (right - left)) * scaleU;
    float v1 = static_cast<float>(texelY + (bottom - top)) * scaleV;
    const FontVertex corners[4] = {
        {x0, y0, 0.0f, 1.0f, color, u0, v0},
        {x1, y0, 0.0f, 1.0f, color, u1, v0},
        {x0, y1, 0.0f, 1.0f, color, u0, v1},
        {x1, y1, 0.0f, 1.0f, color, u1, v1},
    };
    // Corners 0, 1, 2 and 1, 3, 2 share a diagonal and wind the same way.
    out[0] = corners[0];
    out[1] = corners[1];
    out[2] = corners[2];
    out[3] = corners[1];
    out[4] = corners[3];
    out[5] = corners[2];
    return fontQuadVertices;
}

int LineBreakLength(const char* text, int count, int i) {
    if (text[i] == '\n') return 1;
    if (text[i] != '\r') return 0;
    // The bound check comes first, so a carriage return as the last character counts as a break of
    // 1 without reading past count.
    return i + 1 < count && text[i + 1] == '\n' ? 2 : 1;
}

void MeasureText(const FontGlyphs& glyphs, const char* text, int count, int* width, int* lines) {
    *width = 0;
    *lines = count > 0 ? 1 : 0;
    int line = 0;
    for (int i = 0; i < count;) {
        int breakLength = LineBreakLength(text, count, i);
        if (breakLength > 0) {
            // A break opens a new line even at the end of the text: "ab\r\n" measures as two
            // lines, the second empty.
            ++*lines;
            line = 0;
            i += breakLength;
            continue;
        }
        // Without the cast, codes from 0x80 up would give a negative index where char is signed.
        line += glyphs.glyphs[static_cast<unsigned char>(text[i])].advance;
        if (line > *width) *width = line;
        ++i;
    }
}

}  // namespace d3dx
