#include "platform/d3dx/font_glyphs.h"

#include <d3d8.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>

#include "platform/d3dx/font_charset.h"
#include "platform/d3dx/font_face_lookup.h"

namespace {

constexpr int kDefaultCellHeight = 16;  // GDI's height for a description of height 0
constexpr int kLargestHeight = 256;     // beyond this the glyphs no longer fit one texture
constexpr int kLargestAtlas = 4096;
constexpr int kPadding = 1;  // empty texels around every glyph, so filtering never reaches a neighbour

// One distinct glyph of the face, rendered before packing.
struct RenderedGlyph {
    FT_UInt index = 0;
    FontGlyph metrics;
    std::vector<unsigned char> coverage;  // width x height, rows top-down
};

struct OpenFace {
    FT_Face face = nullptr;
    FontFaceFile file;
};

// The named face (or fontconfig's substitute for it), else the default sans face; each only when
// FreeType opens it as an outline face.
bool OpenUsableFace(FT_Library library, const LOGFONTA& logFont, OpenFace* open) {
    for (bool defaultSans : {false, true}) {
        FontFaceFile file;
        if (!FindFontFace(logFont, defaultSans, &file) || !file.scalable) {
            continue;
        }
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) {
            continue;
        }
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
            FT_Done_Face(face);
            continue;
        }
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        open->face = face;
        open->file = file;
        return true;
    }
    return false;
}

// GDI measures a cell from the OS/2 table's Windows ascent and descent; faces without one fall
// back to the horizontal header's.
void CellUnits(FT_Face face, long* ascentUnits, long* descentUnits) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        *ascentUnits = os2->usWinAscent;
        *descentUnits = os2->usWinDescent;
        return;
    }
    *ascentUnits = face->ascender;
    *descentUnits = -face->descender;
}

// A positive height is the cell height, internal leading included; a negative one the em height.
bool SizeFace(FT_Face face, LONG height, FontGlyphs* glyphs) {
    if (height == 0) {
        height = kDefaultCellHeight;
    }
    if (height < -kLargestHeight || height > kLargestHeight) {
        return false;
    }
    long ascentUnits = 0;
    long descentUnits = 0;
    CellUnits(face, &ascentUnits, &descentUnits);
    double cellUnits = static_cast<double>(ascentUnits + descentUnits);
    if (cellUnits <= 0) {
        return false;
    }
    double emPixels = 0;
    if (height > 0) {
        glyphs->cellHeight = height;
        emPixels = height * face->units_per_EM / cellUnits;
    } else {
        emPixels = -height;
        glyphs->cellHeight = static_cast<int>(std::lround(cellUnits * emPixels / face->units_per_EM));
    }
    glyphs->ascent = static_cast<int>(std::lround(ascentUnits * emPixels / face->units_per_EM));
    return FT_Set_Char_Size(face, 0, std::lround(emPixels * 64), 72, 72) == 0;
}

bool RenderGlyph(FT_Face face, const FontFaceFile& file, FT_UInt index, RenderedGlyph* out) {
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) {
        return false;
    }
    FT_GlyphSlot slot = face->glyph;
    if (file.slanted) {
        FT_GlyphSlot_Oblique(slot);
    }
    if (file.emboldened) {
        FT_GlyphSlot_Embolden(slot);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return false;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    out->index = index;
    out->metrics.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    out->metrics.left = slot->bitmap_left;
    out->metrics.top = slot->bitmap_top;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) {
        return true;  // a blank glyph: only its advance matters
    }
    out->metrics.width = static_cast<int>(bitmap.width);
    out->metrics.height = static_cast<int>(bitmap.rows);
    out->coverage.resize(static_cast<size_t>(bitmap.width) * bitmap.rows);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* source =
            bitmap.pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch
                              : bitmap.buffer + static_cast<ptrdiff_t>(bitmap.rows - 1 - row) * -bitmap.pitch;
        std::memcpy(&out->coverage[static_cast<size_t>(row) * bitmap.width], source, bitmap.width);
    }
    return true;
}

int NextPowerOfTwo(int value) {
    int result = 1;
    while (result < value) result *= 2;
    return result;
}

// Shelf packing in code order; returns the height used at this width, or -1 when a glyph is wider.
int PackedHeight(std::vector<RenderedGlyph>* rendered, int width, bool place) {
    int x = kPadding;
    int y = kPadding;
    int shelf = 0;
    for (RenderedGlyph& glyph : *rendered) {
        int w = glyph.metrics.width;
        int h = glyph.metrics.height;
        if (w == 0) continue;
        if (w + 2 * kPadding > width) return -1;
        if (x + w + kPadding > width) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        if (place) {
            glyph.metrics.atlasX = x;
            glyph.metrics.atlasY = y;
        }
        x += w + kPadding;
        if (h > shelf) shelf = h;
    }
    return y + shelf + kPadding;
}

bool Pack(std::vector<RenderedGlyph>* rendered, FontGlyphs* glyphs) {
    for (int width = 128; width <= kLargestAtlas; width *= 2) {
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

HRESULT BuildFromFace(FT_Face face, const FontFaceFile& file, const LOGFONTA& logFont, FontGlyphs* glyphs,
                      std::vector<unsigned char>* coverage) {
    if (!SizeFace(face, logFont.lfHeight, glyphs)) {
        return D3DERR_INVALIDCALL;
    }
    // Every code gets a glyph; codes sharing one (the face's missing-glyph box) share its texels.
    std::vector<RenderedGlyph> rendered;
    int slotOfCode[256];
    for (int code = 0; code < 256; ++code) {
        unsigned unicode = AnsiToUnicode(static_cast<unsigned char>(code));
        FT_UInt index = unicode != 0 ? FT_Get_Char_Index(face, unicode) : 0;
        int slot = -1;
        for (size_t i = 0; i < rendered.size(); ++i) {
            if (rendered[i].index == index) slot = static_cast<int>(i);
        }
        if (slot < 0) {
            RenderedGlyph glyph;
            if (!RenderGlyph(face, file, index, &glyph)) {
                glyph = RenderedGlyph();  // a glyph FreeType cannot draw shows as nothing
                glyph.index = index;
            }
            rendered.push_back(std::move(glyph));
            slot = static_cast<int>(rendered.size()) - 1;
        }
        slotOfCode[code] = slot;
    }
    if (!Pack(&rendered, glyphs)) {
        return D3DERR_INVALIDCALL;
    }
    coverage->assign(static_cast<size_t>(glyphs->atlasWidth) * glyphs->atlasHeight, 0);
    for (const RenderedGlyph& glyph : rendered) {
        const FontGlyph& m = glyph.metrics;
        for (int row = 0; row < m.height; ++row) {
            std::memcpy(&(*coverage)[static_cast<size_t>(m.atlasY + row) * glyphs->atlasWidth + m.atlasX],
                        &glyph.coverage[static_cast<size_t>(row) * m.width], m.width);
        }
    }
    for (int code = 0; code < 256; ++code) {
        glyphs->glyphs[code] = rendered[slotOfCode[code]].metrics;
    }
    glyphs->family = file.family;
    glyphs->style = file.style;
    return S_OK;
}

}  // namespace

HRESULT BuildFontGlyphs(const LOGFONTA& logFont, FontGlyphs* glyphs, std::vector<unsigned char>* coverage) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return E_FAIL;
    }
    OpenFace open;
    HRESULT result = E_FAIL;
    if (OpenUsableFace(library, logFont, &open)) {
        result = BuildFromFace(open.face, open.file, logFont, glyphs, coverage);
        FT_Done_Face(open.face);
    }
    FT_Done_FreeType(library);
    return result;
}
