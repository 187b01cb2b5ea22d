// The portable part of the D3DX font's glyphs: the height limit, one rendering per distinct glyph,
// shelf packing into a power-of-two atlas, and the failures; the back end draws the glyphs.
#include "platform/d3dx/font_glyphs.h"

#include <d3d8.h>

#include <cstring>

#include "platform/d3dx/font_rasterizer.h"

namespace d3dx {

namespace {

constexpr int largestHeight = 256;  // beyond this the glyphs no longer fit one texture
constexpr int largestAtlas = 4096;
constexpr int padding = 1;  // empty texels around every glyph, so filtering never reaches a neighbour

struct Rendered {
    unsigned glyph = 0;
    RasterizedGlyph raster;
};

int NextPowerOfTwo(int value) {
    int result = 1;
    while (result < value) result *= 2;
    return result;
}

// Shelf packing in code order; returns the height used at this width, or -1 when a glyph is wider.
int PackedHeight(std::vector<Rendered>* rendered, int width, bool place) {
    int x = padding;
    int y = padding;
    int shelf = 0;
    for (Rendered& entry : *rendered) {
        FontGlyph& glyph = entry.raster.metrics;
        int w = glyph.width;
        int h = glyph.height;
        if (w == 0) continue;
        if (w + 2 * padding > width) return -1;
        if (x + w + padding > width) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        if (place) {
            glyph.atlasX = x;
            glyph.atlasY = y;
        }
        x += w + padding;
        if (h > shelf) shelf = h;
    }
    return y + shelf + padding;
}

bool Pack(std::vector<Rendered>* rendered, FontGlyphs* glyphs) {
    for (int width = 128; width <= largestAtlas; width *= 2) {
        int used = PackedHeight(rendered, width, false);
        if (used < 0) continue;
        int height = NextPowerOfTwo(used);
        if (height <= width) {
            PackedHeight(rendered, width, true);
            glyphs->atlasWidth = width;
            glyphs->atlasHeight = height;
            return true;
        }
    }
    return false;
}

// A back end's coverage must fit the metrics it gave; anything else draws as nothing.
bool Sound(const RasterizedGlyph& raster) {
    const FontGlyph& m = raster.metrics;
    if (m.width < 0 || m.height < 0 || m.width > largestAtlas || m.height > largestAtlas) return false;
    return raster.coverage.size() == static_cast<size_t>(m.width) * static_cast<size_t>(m.height);
}

}  // namespace

HRESULT BuildFontGlyphs(const LOGFONTA& logFont, FontGlyphs* glyphs, std::vector<unsigned char>* coverage,
                        HFONT font) {
    std::unique_ptr<GlyphRasterizer> rasterizer;
    HRESULT result = OpenGlyphRasterizer(logFont, font, &rasterizer);
    if (FAILED(result)) {
        return result;
    }
    FaceMetrics face;
    if (logFont.lfHeight < -largestHeight || logFont.lfHeight > largestHeight ||
        !rasterizer->Size(logFont.lfHeight, &face) || face.cellHeight <= 0) {
        return D3DERR_INVALIDCALL;
    }
    // Every code gets a glyph; codes sharing one (the face's missing-glyph box) share its texels.
    std::vector<Rendered> rendered;
    int slotOfCode[256];
    for (int code = 0; code < 256; ++code) {
        unsigned glyph = rasterizer->GlyphOf(static_cast<unsigned char>(code));
        int slot = -1;
        for (size_t i = 0; i < rendered.size(); ++i) {
            if (rendered[i].glyph == glyph) slot = static_cast<int>(i);
        }
        if (slot < 0) {
            Rendered entry;
            entry.glyph = glyph;
            if (!rasterizer->Rasterize(glyph, &entry.raster) || !Sound(entry.raster)) {
                entry.raster = RasterizedGlyph();  // a glyph the back end cannot draw shows as nothing
            }
            rendered.push_back(std::move(entry));
            slot = static_cast<int>(rendered.size()) - 1;
        }
        slotOfCode[code] = slot;
    }
    if (!Pack(&rendered, glyphs)) {
        return D3DERR_INVALIDCALL;
    }
    coverage->assign(static_cast<size_t>(glyphs->atlasWidth) * glyphs->atlasHeight, 0);
    for (const Rendered& entry : rendered) {
        const FontGlyph& m = entry.raster.metrics;
        for (int row = 0; row < m.height; ++row) {
            std::memcpy(&(*coverage)[static_cast<size_t>(m.atlasY + row) * glyphs->atlasWidth + m.atlasX],
                        &entry.raster.coverage[static_cast<size_t>(row) * m.width], m.width);
        }
    }
    for (int code = 0; code < 256; ++code) {
        glyphs->glyphs[code] = rendered[slotOfCode[code]].raster.metrics;
    }
    glyphs->cellHeight = face.cellHeight;
    glyphs->ascent = face.ascent;
    glyphs->family = face.family;
    glyphs->style = face.style;
    return S_OK;
}

}  // namespace d3dx
