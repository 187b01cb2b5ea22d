// The font's glyph back end in the browser: the page's canvas text (an OffscreenCanvas 2D
// context) in the face the description names, followed by the faces of the same metrics
// ("Arial": Liberation Sans, Arimo), sized as GDI sizes the description from the face's ascent
// and descent as the canvas measures them, and drawn as 8-bit coverage (the alpha of white text on
// a transparent canvas), all the code page's glyphs on one canvas at once.
#include <d3d8.h>
#include <emscripten.h>

#include <cmath>
#include <cstdio>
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
// canvas, each in a cell of its own with room between cells, reads the canvas back once and finds
// each one's coverage's box: writes each one's advance, left, top, width, height into boxes (5 ints
// each) and their coverage (width x height bytes) one after the other into out when it holds
// `capacity` bytes; returns the bytes needed, or -1 when one cannot be drawn or the cells would not
// fit one canvas (then each is drawn alone).
EM_JS(int, lumaveth_font_glyphs, (const char* font, double em, const int* codePoints, int count, int* boxes,
                                  unsigned char* out, int capacity), {
    const context = Module.lumavethGlyphContext;
    if (!context) return -1;
    const canvas = Module.lumavethGlyphCanvas;
    const css = UTF8ToString(font);
    context.font = css;
    const pad = Math.ceil(em / 4) + 2;
    const gap = 2 * pad;
    const rowWidth = 2048;
    const cells = [];
    let x = 0, y = 0, rowHeight = 0;
    for (let i = 0; i < count; ++i) {
        const codePoint = HEAP32[(codePoints >> 2) + i];
        const text = String.fromCodePoint(codePoint);
        const metrics = context.measureText(text);
        const width = Math.ceil(metrics.actualBoundingBoxLeft + metrics.actualBoundingBoxRight) + 2 * pad;
        const height = Math.ceil(metrics.actualBoundingBoxAscent + metrics.actualBoundingBoxDescent) + 2 * pad;
        if (!(width > 0 && height > 0) || width > 4096 || height > 4096) return -1;
        if (x > 0 && x + width > rowWidth) {
            x = 0;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        cells.push({codePoint: codePoint, text: text, advance: Math.round(metrics.width), x: x, y: y,
                    width: width, height: height,
                    penX: pad + Math.ceil(metrics.actualBoundingBoxLeft),
                    baseline: pad + Math.ceil(metrics.actualBoundingBoxAscent)});
        x += width + gap;
        rowHeight = Math.max(rowHeight, height);
    }
    const canvasWidth = Math.max(16, ...cells.map((c) => c.x + c.width + gap));
    const canvasHeight = y + rowHeight + gap;
    if (canvasWidth > 4096 || canvasHeight > 4096) return -1;
    // A canvas given a new size resets its context's state, the font among it: set again below.
    if (canvas.width < canvasWidth || canvas.height < canvasHeight) {
        canvas.width = Math.max(canvas.width, canvasWidth);
        canvas.height = Math.max(canvas.height, canvasHeight);
    }
    context.font = css;
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = '#fff';
    context.textBaseline = 'alphabetic';
    for (const c of cells) context.fillText(c.text, c.x + c.penX, c.y + c.baseline);
    const image = context.getImageData(0, 0, canvasWidth, canvasHeight);
    const pixels = image.data;
    const stride = canvasWidth;
    let needed = 0;
    const found = [];
    for (const c of cells) {
        let left = c.width, right = -1, top = c.height, bottom = -1;
        for (let y = 0; y < c.height; ++y) {
            const row = (c.y + y) * stride + c.x;
            for (let x = 0; x < c.width; ++x) {
                if (pixels[(row + x) * 4 + 3] !== 0) {
                    if (x < left) left = x;
                    if (x > right) right = x;
                    if (y < top) top = y;
                    if (y > bottom) bottom = y;
                }
            }
        }
        const boxWidth = right >= left ? right - left + 1 : 0;
        const boxHeight = bottom >= top ? bottom - top + 1 : 0;
        found.push({left: left, top: top, width: boxWidth, height: boxHeight});
        needed += boxWidth * boxHeight;
    }
    if (needed > capacity) return needed;
    let at = out;
    const record = Module['lumavethGlyphRecord'];
    for (let i = 0; i < cells.length; ++i) {
        const c = cells[i], f = found[i];
        const box = (boxes >> 2) + 5 * i;
        HEAP32[box] = c.advance;
        HEAP32[box + 1] = f.width ? f.left - c.penX : 0;
        HEAP32[box + 2] = f.height ? c.baseline - f.top : 0;
        HEAP32[box + 3] = f.width;
        HEAP32[box + 4] = f.height;
        const coverage = new Uint8Array(f.width * f.height);
        for (let y = 0; y < f.height; ++y) {
            const row = (c.y + f.top + y) * stride + c.x + f.left;
            for (let x = 0; x < f.width; ++x) coverage[y * f.width + x] = pixels[(row + x) * 4 + 3];
        }
        HEAPU8.set(coverage, at);
        at += coverage.length;
        // A page that asks for it (the web suite) keeps each glyph as drawn, by code point, to hold
        // against the desktop's.
        if (record) {
            record[c.codePoint] = {font: context.font, advance: c.advance, left: HEAP32[box + 1],
                                   top: HEAP32[box + 2], width: f.width, height: f.height,
                                   coverage: Array.from(coverage)};
        }
    }
    return needed;
});
// clang-format on

namespace d3dx {

namespace {

constexpr int defaultCellHeight = 16;           // GDI's height for a description of height 0
constexpr std::size_t scratchBytes = 16384;     // a glyph of 128 x 128 pixels
constexpr std::size_t allGlyphsBytes = 262144;  // the code page's glyphs up to about 40 pixels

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
        // Drawn alone into room that holds the glyphs of any ordinary size; only a larger glyph is
        // drawn again, once the room for it is made.
        int box[5] = {};
        const int codePoint = static_cast<int>(glyph);
        if (scratch.size() < scratchBytes) scratch.resize(scratchBytes);
        int needed = lumaveth_font_glyphs(css.c_str(), em, &codePoint, 1, box, scratch.data(),
                                          static_cast<int>(scratch.size()));
        if (needed < 0) return false;
        if (static_cast<std::size_t>(needed) > scratch.size()) {
            scratch.resize(static_cast<std::size_t>(needed));
            if (lumaveth_font_glyphs(css.c_str(), em, &codePoint, 1, box, scratch.data(), needed) != needed) {
                return false;
            }
        }
        out->coverage.assign(scratch.begin(), scratch.begin() + needed);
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
        std::vector<int> boxes(codePoints.size() * 5);
        drawnCoverage.resize(allGlyphsBytes);
        int needed = lumaveth_font_glyphs(css.c_str(), em, codePoints.data(), count, boxes.data(),
                                          drawnCoverage.data(), static_cast<int>(drawnCoverage.size()));
        if (needed > static_cast<int>(drawnCoverage.size())) {
            drawnCoverage.resize(static_cast<std::size_t>(needed));
            if (lumaveth_font_glyphs(css.c_str(), em, codePoints.data(), count, boxes.data(),
                                     drawnCoverage.data(), needed) != needed) {
                needed = -1;
            }
        }
        if (needed < 0) {
            drawnCoverage.clear();
            return;
        }
        drawnCoverage.resize(static_cast<std::size_t>(needed));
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
    std::vector<unsigned char> scratch;  // one glyph's coverage as the canvas hands it over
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
