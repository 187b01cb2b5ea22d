// The font's glyph back end on Linux: the face found through fontconfig (font_face_lookup.h),
// opened and drawn with FreeType, sized from its OS/2 metrics the way GDI sizes a description.
#include <d3d8.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>
#include <new>

#include "platform/d3dx/font_charset.h"
#include "platform/d3dx/font_face_lookup.h"
#include "platform/d3dx/font_rasterizer.h"

namespace d3dx {

namespace {

constexpr int defaultCellHeight = 16;  // GDI's height for a description of height 0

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

class FreeTypeRasterizer final : public GlyphRasterizer {
public:
    FreeTypeRasterizer(FT_Library library, FT_Face face, const FontFaceFile& file)
        : library(library), face(face), file(file) {}

    ~FreeTypeRasterizer() override {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }

    // A positive height is the cell height, internal leading included; a negative one the em height.
    bool Size(LONG height, FaceMetrics* metrics) override {
        if (height == 0) {
            height = defaultCellHeight;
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
            metrics->cellHeight = height;
            emPixels = height * face->units_per_EM / cellUnits;
        } else {
            emPixels = -height;
            metrics->cellHeight = static_cast<int>(std::lround(cellUnits * emPixels / face->units_per_EM));
        }
        metrics->ascent = static_cast<int>(std::lround(ascentUnits * emPixels / face->units_per_EM));
        metrics->family = file.family;
        metrics->style = file.style;
        return FT_Set_Char_Size(face, 0, std::lround(emPixels * 64), 72, 72) == 0;
    }

    unsigned GlyphOf(unsigned char code) override {
        unsigned unicode = AnsiToUnicode(code);
        return unicode != 0 ? FT_Get_Char_Index(face, unicode) : 0;
    }

    bool Rasterize(unsigned glyph, RasterizedGlyph* out) override {
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) {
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
                bitmap.pitch >= 0
                    ? bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch
                    : bitmap.buffer + static_cast<ptrdiff_t>(bitmap.rows - 1 - row) * -bitmap.pitch;
            std::memcpy(&out->coverage[static_cast<size_t>(row) * bitmap.width], source, bitmap.width);
        }
        return true;
    }

private:
    FT_Library library;
    FT_Face face;
    FontFaceFile file;
};

}  // namespace

// The named face (or fontconfig's substitute for it), else the default sans face; each only when
// FreeType opens it as an outline face.
HRESULT OpenGlyphRasterizer(const LOGFONTA& logFont, HFONT /*font*/,
                            std::unique_ptr<GlyphRasterizer>* rasterizer) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return E_FAIL;
    }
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
        auto* made = new (std::nothrow) FreeTypeRasterizer(library, face, file);
        if (made == nullptr) {
            FT_Done_Face(face);
            break;
        }
        rasterizer->reset(made);
        return S_OK;
    }
    FT_Done_FreeType(library);
    return E_FAIL;
}

}  // namespace d3dx
