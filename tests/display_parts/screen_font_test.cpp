// ScreenFont's grid and forwarding, and the help panel, against a recording font of the test's own.
#include <gtest/gtest.h>

#include <d3dx8.h>

#include <string>
#include <vector>

#include "display/screen_font.h"

namespace {

// Checks where and how ScreenFont draws by giving it a font object that only takes notes.
// RecordingFont logs Begin, DrawText and End in order and keeps the arguments of each draw as a
// DrawCall; its reference count shows whether ScreenFont released it. ExpectRect and ExpectPanel
// compare the recorded rectangles with grid cells 11 pixels wide and 20 high. Text and rectangle
// are stored by value, since the caller's pointers need not outlive the call.
struct DrawCall {
    std::string text;
    INT count;
    RECT rect;
    DWORD format;
    D3DCOLOR color;
};

// An ID3DXFont that records what it is asked to draw; it lives on the test's stack.
class RecordingFont : public ID3DXFont {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Only counts and never deletes, so a test can read references after ScreenFont has let go;
    // the object itself goes with the test's stack frame.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) override {
        *device = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetLogFont(LOGFONTA*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Begin() override {
        calls.push_back("Begin");
        return S_OK;
    }
    INT STDMETHODCALLTYPE DrawTextA(LPCSTR text, INT count, LPRECT rect, DWORD format,
                                    D3DCOLOR color) override {
        calls.push_back("DrawText");
        draws.push_back({text, count, *rect, format, color});
        return 20;
    }
    // Records nothing, so text drawn through the wide version would be missing from draws.
    INT STDMETHODCALLTYPE DrawTextW(LPCWSTR, INT, LPRECT, DWORD, D3DCOLOR) override { return 0; }
    HRESULT STDMETHODCALLTYPE End() override {
        calls.push_back("End");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnLostDevice() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnResetDevice() override { return S_OK; }

    // The one reference that ScreenFont takes over; it adds none of its own, so a single Release
    // brings the count to 0.
    ULONG references = 1;
    std::vector<std::string> calls;
    std::vector<DrawCall> draws;
};

void ExpectRect(const RECT& rect, LONG left, LONG top) {
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    // The right and bottom edges stay the same for every cell; only left and top move.
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 600);
}

TEST(ScreenFont, PrintUsesTheCellGridCutAt800x600) {
    RecordingFont recording;
    ScreenFont font(&recording);
    struct Cell {
        int column, row;
        LONG left, top;
    };
    // Cell (13, 4) starts at 13 * 11 = 143 and 4 * 20 = 80. The last cell, at 880 and 800, lies
    // beyond the 800 x 600 edge and is passed on unclamped.
    const Cell cells[] = {{0, 0, 0, 0}, {1, 1, 11, 20}, {13, 4, 143, 80}, {80, 40, 880, 800}};
    for (const Cell& cell : cells) font.Print(cell.column, cell.row, "59.94");
    ASSERT_EQ(recording.draws.size(), std::size(cells));
    for (std::size_t i = 0; i < std::size(cells); ++i) {
        const DrawCall& draw = recording.draws[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(draw.text, "59.94");
        // -1 tells DrawText that the string ends at its null character.
        EXPECT_EQ(draw.count, -1);
        EXPECT_EQ(draw.format, 0u);
        EXPECT_EQ(draw.color, 0xFFFFFFFFu);
        ExpectRect(draw.rect, cells[i].left, cells[i].top);
    }
}

TEST(ScreenFont, BeginAndEndForwardAndReleaseForgetsTheFont) {
    // Declared outside the block so that it outlives font, whose destructor runs at the closing
    // brace.
    RecordingFont recording;
    {
        ScreenFont font(&recording);
        font.Begin();
        font.Print(0, 0, "0.");
        font.End();
        EXPECT_EQ(recording.calls, (std::vector<std::string>{"Begin", "DrawText", "End"}));

        font.Release();
        EXPECT_EQ(font.font, nullptr);
        EXPECT_EQ(recording.references, 0u);
        // Nothing reaches a released font, and a second release is harmless.
        font.Begin();
        font.Print(0, 0, "0.");
        font.End();
        font.Release();
    }
    EXPECT_EQ(recording.calls.size(), 3u);
    // The count is unsigned, so a further Release, by hand or by the destructor, would wrap it
    // from 0 to a huge value.
    EXPECT_EQ(recording.references, 0u);
}

TEST(ScreenFont, DestructorReleasesAnAdoptedFont) {
    RecordingFont recording;
    { ScreenFont font(&recording); }
    EXPECT_EQ(recording.references, 0u);
}

struct PanelLine {
    int column, row;
    std::string text;
};

void ExpectPanel(int english, const std::vector<PanelLine>& expected) {
    RecordingFont recording;
    ScreenFont font(&recording);
    PrintHelpPanel(font, english);
    // A wrong number of lines stops the test here, before the loop indexes draws.
    ASSERT_EQ(recording.draws.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(recording.draws[i].text, expected[i].text);
        EXPECT_EQ(recording.draws[i].count, -1);
        ExpectRect(recording.draws[i].rect, 11 * expected[i].column, 20 * expected[i].row);
    }
}

TEST(HelpPanel, EnglishLinesInOrderAtTheirCells) {
    // The panel's second line ends in this text in both languages.
    EXPECT_STREQ(authorAddress, "quellorin.example");
    ExpectPanel(1, {
                       {10, 3, "Program: Lumaveth (frames per second)"},
                       {13, 4, "Programmer: Quellorin - quellorin.example"},
                       {15, 6, "Controls:"},
                       {20, 7, "F12 - take screenshot"},
                       {20, 8, "H - help"},
                   });
}

TEST(HelpPanel, SlovakLinesInOrderAtTheirCells) {
    ExpectPanel(0, {
                       {10, 3, "Program: Lumaveth (pocet obrazkov za sekundu)"},
                       {13, 4, "Naprogramoval: Quellorin - quellorin.example"},
                       {15, 6, "Pouzivane klavesy:"},
                       {20, 7, "F12 - ulozi obrazovku do subora"},
                       {20, 8, "H - help"},
                   });
}

}  // namespace
