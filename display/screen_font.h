// Text on the 11 x 20 pixel cell grid, cut at 800 x 600, with the bold 25-pixel Arial D3DX font.
#ifndef LUMAVETH_DISPLAY_SCREEN_FONT_H
#define LUMAVETH_DISPLAY_SCREEN_FONT_H

#include <d3dx8.h>

class ScreenFont {
public:
    // Creates the D3DX font on device; raises sceneFailed when it cannot be created.
    ScreenFont();
    // Takes over an existing font reference (for tests and tools).
    explicit ScreenFont(ID3DXFont* adopted);
    ~ScreenFont();
    ScreenFont(const ScreenFont&) = delete;
    ScreenFont& operator=(const ScreenFont&) = delete;

    void Begin();
    void End();
    void Print(int column, int row, const char* text);
    // Releases the D3DX font if there is one and forgets it.
    void Release();

    ID3DXFont* font = nullptr;
};

// The author's address printed in the help panel.
extern const char authorAddress[];

// The help panel, in English when english is nonzero, otherwise in Slovak.
void PrintHelpPanel(ScreenFont& font, int english);

#endif
