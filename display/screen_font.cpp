// The overlay font: a bold 25-pixel Arial handed to D3DX, text placed on 11 x 20 pixel cells and
// laid out up to (800, 600) whatever the back buffer's size; and the help panel in two languages.
#include "display/screen_font.h"

#include <windows.h>

#include "display/display.h"

#define LUMAVETH_AUTHOR_ADDRESS "quellorin.example"

const char authorAddress[] = LUMAVETH_AUTHOR_ADDRESS;

ScreenFont::ScreenFont() {
    font = nullptr;
    HFONT description = CreateFontA(25, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, 0, "Arial");
    const HRESULT result = D3DXCreateFont(device, description, &font);
    if (result != 0) {
        // A success code other than S_OK still counts as a failure here; drop what it handed out.
        if (SUCCEEDED(result) && font != nullptr) font->Release();
        font = nullptr;
        sceneFailed = 1;
    }
    // D3DX keeps only the description it read from the GDI font, not the handle.
    if (description != nullptr) DeleteObject(description);
}

ScreenFont::ScreenFont(ID3DXFont* adopted) : font(adopted) {}

ScreenFont::~ScreenFont() { Release(); }

void ScreenFont::Begin() {
    if (font != nullptr) font->Begin();
}

void ScreenFont::End() {
    if (font != nullptr) font->End();
}

void ScreenFont::Print(int column, int row, const char* text) {
    if (font == nullptr) return;
    RECT cell = {11 * column, 20 * row, 800, 600};
    font->DrawTextA(text, -1, &cell, DT_LEFT | DT_TOP, 0xFFFFFFFF);
}

void ScreenFont::Release() {
    if (font != nullptr) {
        font->Release();
        font = nullptr;
    }
}

namespace {

struct HelpLine {
    int column;
    int row;
    const char* english;
    const char* slovak;
};

constexpr HelpLine helpLines[] = {
    {10, 3, "Program: Lumaveth (frames per second)", "Program: Lumaveth (pocet obrazkov za sekundu)"},
    {13, 4, "Programmer: Quellorin - " LUMAVETH_AUTHOR_ADDRESS,
     "Naprogramoval: Quellorin - " LUMAVETH_AUTHOR_ADDRESS},
    {15, 6, "Controls:", "Pouzivane klavesy:"},
    {20, 7, "F12 - take screenshot", "F12 - ulozi obrazovku do subora"},
    {20, 8, "H - help", "H - help"},
};

}  // namespace

void PrintHelpPanel(ScreenFont& font, int english) {
    for (const HelpLine& line : helpLines)
        font.Print(line.column, line.row, english ? line.english : line.slovak);
}
