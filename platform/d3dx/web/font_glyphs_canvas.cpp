// The font's glyph back end in the browser: the page's canvas text (an OffscreenCanvas 2D
// context) in the face the description names, followed by the faces of the same metrics
// ("Arial": Liberation Sans, Arimo), sized as GDI sizes the description from the face's ascent
// and descent as the canvas measures them, and drawn as 8-bit coverage (the alpha of white text on
// a transparent canvas), all the code page's glyphs on one canvas at once.
#include <d3d8.h>
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/d3dx/font_charset.h"
#include "platform/d3dx/font_rasterizer.h"

// clang-format off
// The face's ascent and descent per pixel of em (measured at 100 px); false without canvas text.
EM_JS(int, lumaveth_font_measure, (const char* font, double* ascent, double* descent), {
    if (typeof OffscreenCanvas !== 'function') return 0;
    if (!Module.lumavethGlyphCanvas) {
        Module.lumavethGlyphCanvas = new OffscreenCanvas(16, 16);
        Module.lumavethGlyphContext = Module.lumavethGlyphCanvas.getContext('2d', {willReadFrequently: true});
    }
    const context = Module.lumavethGlyphContext;
    if (!context) return 0;
    context.font = UTF8ToString(font);
    const metrics = context.measureText('Hg');
    if (!(metrics.fontBoundingBoxAscent > 0) || !(metrics.fontBoundingBoxDescent >= 0)) return 0;
    HEAPF64[ascent >> 3] = metrics.fontBoundingBoxAscent / 100;
    HEAPF64[descent >> 3] = metrics.fontBoundingBoxDescent / 100;
    return 1;
});

// Draws the characters of `codePoints` (count of them) in the CSS font (its size in it), all on one
// canvas, each in a cell of its own with room between cells: writes each one's cell as x, y, width,
// height, pen x, baseline and advance into cells (7 ints each) and the part of the canvas they
// take into size (width, height). False when one cannot be drawn or the cells would not fit one
// canvas (then each is drawn alone).
EM_JS(int, lumaveth_font_draw, (const char* font, double em, const int* codePoints, int count, int* cells,
                                int* size), {
    const context = Module.lumavethGlyphContext;
    if (!context) return 0;
    const canvas = Module.lumavethGlyphCanvas;
    const css = UTF8ToString(font);
    context.font = css;
    // Each cell has room for ink beyond the glyph's measured box on every side; the cells lie 2
    // pixels apart.
    const pad = Math.ceil(em / 4) + 2;
    const gap = 2;
    const rowWidth = 2048;
    const laid = [];
    let x = 0, y = 0, rowHeight = 0, canvasWidth = 16;
    for (let i = 0; i < count; ++i) {
        const text = String.fromCodePoint(HEAP32[(codePoints >> 2) + i]);
        const metrics = context.measureText(text);
        const width = Math.ceil(metrics.actualBoundingBoxLeft + metrics.actualBoundingBoxRight) + 2 * pad;
        const height = Math.ceil(metrics.actualBoundingBoxAscent + metrics.actualBoundingBoxDescent) + 2 * pad;
        if (!(width > 0 && height > 0) || width > 4096 || height > 4096) return 0;
        if (x > 0 && x + width > rowWidth) {
            x = 0;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        const cell = (cells >> 2) + 7 * i;
        HEAP32[cell] = x;
        HEAP32[cell + 1] = y;
        HEAP32[cell + 2] = width;
        HEAP32[cell + 3] = height;
        HEAP32[cell + 4] = pad + Math.ceil(metrics.actualBoundingBoxLeft);
        HEAP32[cell + 5] = pad + Math.ceil(metrics.actualBoundingBoxAscent);
        HEAP32[cell + 6] = Math.round(metrics.width);
        laid.push(text);
        canvasWidth = Math.max(canvasWidth, x + width + gap);
        x += width + gap;
        rowHeight = Math.max(rowHeight, height);
    }
    const canvasHeight = y + rowHeight + gap;
    if (canvasWidth > 4096 || canvasHeight > 4096) return 0;
    // A canvas given a new size resets its context's state, the font among it: set again below.
    if (canvas.width < canvasWidth || canvas.height < canvasHeight) {
        canvas.width = Math.max(canvas.width, canvasWidth);
        canvas.height = Math.max(canvas.height, canvasHeight);
    }
    context.font = css;
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = '#fff';
    context.textBaseline = 'alphabetic';
    for (let i = 0; i < count; ++i) {
        const cell = (cells >> 2) + 7 * i;
        context.fillText(laid[i], HEAP32[cell] + HEAP32[cell + 4], HEAP32[cell + 1] + HEAP32[cell + 5]);
    }
    HEAP32[size >> 2] = canvasWidth;
    HEAP32[(size >> 2) + 1] = canvasHeight;
    return 1;
});

// The canvas's top left width x height pixels, as the canvas gives them (R, G, B, A), at out.
EM_JS(void, lumaveth_font_read, (int width, int height, unsigned char* out), {
    HEAPU8.set(Module.lumavethGlyphContext.getImageData(0, 0, width, height).data, out);
});

// Whether the page keeps each glyph as drawn (the web suite holds them against the desktop's).
EM_JS(int, lumaveth_font_recording, (), { return Module['lumavethGlyphRecord'] ? 1 : 0; });

// Keeps a glyph as drawn, by code point: its font, its box (advance, left, top, width, height) and
// its coverage.
EM_JS(void, lumaveth_font_record, (int codePoint, const int* box, const unsigned char* coverage), {
    const b = box >> 2;
    Module['lumavethGlyphRecord'][codePoint] = {
        font: Module.lumavethGlyphContext.font, advance: HEAP32[b], left: HEAP32[b + 1], top: HEAP32[b + 2],
        width: HEAP32[b + 3], height: HEAP32[b + 4],
        coverage: Array.from(HEAPU8.subarray(coverage, coverage + HEAP32[b + 3] * HEAP32[b + 4]))};
});
// clang-format on

namespace d3dx {

namespace {

constexpr int defaultCellHeight = 16;  // GDI's height for a description of height 0

// The CSS font of a description at em pixels: slant, weight, size, the named face and the faces
// of the same metrics that stand in for it where it is missing.
std::string CssFontOf(const LOGFONTA& logFont, double em) {
    std::string name;
    for (const char* c = logFont.lfFaceName; *c != 0 && c < logFont.lfFaceName + LF_FACESIZE; ++c) {
        if (*c != '"' && *c != '\\') name += *c;
    }
    const int weight =
        logFont.lfWeight <= 0 ? 400 : (logFont.lfWeight > 1000 ? 1000 : static_cast<int>(logFont.lfWeight));
    std::string font = logFont.lfItalic ? "italic " : "";
    char size[32];
    std::snprintf(size, sizeof size, "%d %.3fpx ", weight, em);
    font += size;
    if (!name.empty()) font += "\"" + name + "\", ";
    font += "\"Liberation Sans\", Arimo, Arial, sans-serif";
    return font;
}

// Draws the code points on the glyph canvas at once and reads each one's coverage back: writes each
// one's box (advance, left, top, width, height) into boxes, 5 ints each, and puts their coverage
// (width x height bytes, rows top-down) one after the other into coverage. False when they cannot
// be drawn together on one canvas.
bool DrawGlyphs(const std::string& css, double em, const std::vector<int>& codePoints,
                std::vector<int>* boxes, std::vector<unsigned char>* coverage) {
    const std::size_t count = codePoints.size();
    std::vector<int> cells(count * 7);
    int size[2] = {};
    if (!lumaveth_font_draw(css.c_str(), em, codePoints.data(), static_cast<int>(count), cells.data(),
                            size)) {
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(size[0]);
    std::unique_ptr<std::uint32_t[]> pixels(new (std::nothrow) std::uint32_t[stride * size[1]]);
    if (!pixels) return false;
    lumaveth_font_read(size[0], size[1], reinterpret_cast<unsigned char*>(pixels.get()));
    // A pixel as one word: white text on a transparent canvas is 0 where no ink fell and has its
    // coverage in the top byte (alpha) where some did. Each row of a cell is looked at from both
    // ends up to its first ink.
    const auto rowOf = [&](const int* cell, int y) {
        return pixels.get() + static_cast<std::size_t>(cell[1] + y) * stride + cell[0];
    };
    boxes->assign(count * 5, 0);
    std::vector<int> tops(count, 0);
    std::size_t needed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int* cell = &cells[i * 7];
        const int width = cell[2], height = cell[3];
        int left = width, right = -1, top = height, bottom = -1;
        for (int y = 0; y < height; ++y) {
            const std::uint32_t* row = rowOf(cell, y);
            int first = 0;
            while (first < width && row[first] == 0) ++first;
            if (first == width) continue;
            int last = width - 1;
            while (row[last] == 0) --last;
            if (first < left) left = first;
            if (last > right) right = last;
            if (top > y) top = y;
            bottom = y;
        }
        int* box = &(*boxes)[i * 5];
        box[0] = cell[6];
        box[3] = right >= left ? right - left + 1 : 0;
        box[4] = bottom >= top ? bottom - top + 1 : 0;
        box[1] = box[3] ? left - cell[4] : 0;
        box[2] = box[4] ? cell[5] - top : 0;
        tops[i] = top;
        needed += static_cast<std::size_t>(box[3]) * static_cast<std::size_t>(box[4]);
    }
    coverage->resize(needed);
    const bool recording = lumaveth_font_recording() != 0;
    unsigned char* to = coverage->data();
    for (std::size_t i = 0; i < count; ++i) {
        const int* cell = &cells[i * 7];
        const int* box = &(*boxes)[i * 5];
        unsigned char* first = to;
        for (int y = 0; y < box[4]; ++y) {
            const std::uint32_t* row = rowOf(cell, tops[i] + y) + cell[4] + box[1];
            for (int x = 0; x < box[3]; ++x) *to++ = static_cast<unsigned char>(row[x] >> 24);
        }
        if (recording) lumaveth_font_record(codePoints[i], box, first);
    }
    return true;
}

class CanvasRasterizer final : public GlyphRasterizer {
public:
    CanvasRasterizer(const LOGFONTA& logFont, double ascent, double descent)
        : logFont(logFont),
          family(logFont.lfFaceName[0] != 0 ? logFont.lfFaceName : "sans-serif"),
          ascentPerEm(ascent),
          descentPerEm(descent) {
        const bool bold = logFont.lfWeight >= 600;  // FW_SEMIBOLD
        style = bold && logFont.lfItalic ? "Bold Italic"
                                         : (bold ? "Bold" : (logFont.lfItalic ? "Italic" : "Regular"));
    }

    // A positive height is the cell height, internal leading included; a negative one the em height.
    bool Size(LONG height, FaceMetrics* metrics) override {
        if (height == 0) height = defaultCellHeight;
        const double cellPerEm = ascentPerEm + descentPerEm;
        if (cellPerEm <= 0) return false;
        if (height > 0) {
            metrics->cellHeight = height;
            em = height / cellPerEm;
        } else {
            em = -static_cast<double>(height);
            metrics->cellHeight = static_cast<int>(std::lround(cellPerEm * em));
        }
        metrics->ascent = static_cast<int>(std::lround(ascentPerEm * em));
        css = CssFontOf(logFont, em);
        metrics->family = family;
        metrics->style = style;
        if (!(em > 0 && em < 10000)) return false;
        DrawAll();
        return true;
    }

    // The glyph of a code is its Unicode code point; 0 (nothing drawn) where the code page has none.
    unsigned GlyphOf(unsigned char code) override { return AnsiToUnicode(code); }

    bool Rasterize(unsigned glyph, RasterizedGlyph* out) override {
        if (glyph == 0) return true;
        for (const Drawn& drawn : drawnGlyphs) {
            if (drawn.glyph != glyph) continue;
            out->metrics.advance = drawn.box[0];
            out->metrics.left = drawn.box[1];
            out->metrics.top = drawn.box[2];
            out->metrics.width = drawn.box[3];
            out->metrics.height = drawn.box[4];
            const auto first = drawnCoverage.begin() + static_cast<std::ptrdiff_t>(drawn.offset);
            out->coverage.assign(first, first + static_cast<std::ptrdiff_t>(drawn.box[3]) * drawn.box[4]);
            return true;
        }
        // Drawn alone when it is not among them.
        std::vector<int> box;
        if (!DrawGlyphs(css, em, {static_cast<int>(glyph)}, &box, &out->coverage)) return false;
        out->metrics.advance = box[0];
        out->metrics.left = box[1];
        out->metrics.top = box[2];
        out->metrics.width = box[3];
        out->metrics.height = box[4];
        return true;
    }

private:
    struct Drawn {
        unsigned glyph = 0;
        int box[5] = {};
        std::size_t offset = 0;  // of its coverage in drawnCoverage
    };

    // Every glyph of the code page at this size in one pass of the canvas; where that cannot be,
    // none, and each is drawn alone when it is asked for.
    void DrawAll() {
        drawnGlyphs.clear();
        drawnCoverage.clear();
        std::vector<int> codePoints;
        for (int code = 0; code < 256; ++code) {
            const unsigned glyph = AnsiToUnicode(static_cast<unsigned char>(code));
            bool known = glyph == 0;
            for (int point : codePoints) known = known || static_cast<unsigned>(point) == glyph;
            if (!known) codePoints.push_back(static_cast<int>(glyph));
        }
        const int count = static_cast<int>(codePoints.size());
        std::vector<int> boxes;
        if (!DrawGlyphs(css, em, codePoints, &boxes, &drawnCoverage)) {
            drawnCoverage.clear();
            return;
        }
        std::size_t offset = 0;
        for (int i = 0; i < count; ++i) {
            Drawn drawn;
            drawn.glyph = static_cast<unsigned>(codePoints[static_cast<std::size_t>(i)]);
            for (int k = 0; k < 5; ++k) drawn.box[k] = boxes[static_cast<std::size_t>(i) * 5 + k];
            drawn.offset = offset;
            offset += static_cast<std::size_t>(drawn.box[3]) * static_cast<std::size_t>(drawn.box[4]);
            drawnGlyphs.push_back(drawn);
        }
    }

    LOGFONTA logFont;
    std::string css;
    std::string family;
    std::string style;
    double ascentPerEm;
    double descentPerEm;
    double em = 0;
    std::vector<Drawn> drawnGlyphs;
    std::vector<unsigned char> drawnCoverage;
};

}  // namespace

HRESULT OpenGlyphRasterizer(const LOGFONTA& logFont, HFONT /*font*/,
                            std::unique_ptr<GlyphRasterizer>* rasterizer) {
    double ascent = 0;
    double descent = 0;
    if (!lumaveth_font_measure(CssFontOf(logFont, 100).c_str(), &ascent, &descent)) return E_FAIL;
    auto* made = new (std::nothrow) CanvasRasterizer(logFont, ascent, descent);
    if (made == nullptr) return E_OUTOFMEMORY;
    rasterizer->reset(made);
    return S_OK;
}

}  // namespace d3dx
