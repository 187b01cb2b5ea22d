// The D3DX font drawn by the OpenGL device on a virtual display, read back with GetFrontBuffer:
// every pixel of the text against the glyph coverage placed in its cell by hand.
#include <d3dx8.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/screen_font.h"
#include "platform/d3dx/font_interface.h"
#include "platform/d3dx/font_glyphs.h"
#include "test_device.h"
#include "test_font.h"

namespace {

using d3dx::BuildFontGlyphs;
using d3dx::FontGlyph;
using d3dx::FontGlyphs;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;  // A8R8G8B8, rows top-down
    DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// One channel's expected value for text of colour channel c and alpha a over black: coverage
// times a times c, as alpha blending SRCALPHA / INVSRCALPHA of a modulated glyph gives it.
struct Expected {
    int width = 0;
    int height = 0;
    std::vector<float> coverage;  // 0..1 of the text over the black background
};

// Places each glyph's coverage where the text's cells put it: lines from rect.top, 25 pixels
// apart, the baseline at the cell's top plus the ascent, cut to the rectangle.
void ComposeInto(Expected& expected, const LOGFONTA& logFont, const char* text, const RECT& rect) {
    const int width = expected.width;
    const int height = expected.height;
    FontGlyphs glyphs;
    std::vector<unsigned char> atlas;
    EXPECT_EQ(BuildFontGlyphs(logFont, &glyphs, &atlas), S_OK);
    int penX = rect.left;
    int cellTop = rect.top;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            penX = rect.left;
            cellTop += glyphs.cellHeight;
            continue;
        }
        const FontGlyph& glyph = glyphs.glyphs[static_cast<unsigned char>(*c)];
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                int x = penX + glyph.left + column;
                int y = cellTop + glyphs.ascent - glyph.top + row;
                if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom || x < 0 || y < 0 ||
                    x >= width || y >= height) {
                    continue;
                }
                float a = atlas[static_cast<size_t>(glyph.atlasY + row) * glyphs.atlasWidth + glyph.atlasX +
                                column] /
                          255.0f;
                float& d = expected.coverage[static_cast<size_t>(y) * width + x];
                d = a + d * (1.0f - a);
            }
        }
        penX += glyph.advance;
    }
}

Expected Compose(const LOGFONTA& logFont, const char* text, const RECT& rect, int width, int height) {
    Expected expected{width, height, std::vector<float>(static_cast<size_t>(width) * height, 0.0f)};
    ComposeInto(expected, logFont, text, rect);
    return expected;
}

// Passes every call on to the real font and keeps what DrawTextA was asked to draw, so that a
// test can compose the picture those calls must give.
class RecordingFont final : public com::Object<ID3DXFont, com::RefCounter> {
public:
    struct Drawn {
        std::string text;
        RECT rect;
        DWORD format;
        D3DCOLOR color;
    };
    explicit RecordingFont(ID3DXFont* real) : real(real) { real->AddRef(); }
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) override {
        return real->GetDevice(device);
    }
    HRESULT STDMETHODCALLTYPE GetLogFont(LOGFONTA* logFont) override { return real->GetLogFont(logFont); }
    HRESULT STDMETHODCALLTYPE Begin() override { return real->Begin(); }
    INT STDMETHODCALLTYPE DrawTextA(LPCSTR text, INT count, LPRECT rect, DWORD format,
                                    D3DCOLOR color) override {
        drawn.push_back({count < 0 ? std::string(text) : std::string(text, static_cast<size_t>(count)), *rect,
                         format, color});
        return real->DrawTextA(text, count, rect, format, color);
    }
    INT STDMETHODCALLTYPE DrawTextW(LPCWSTR text, INT count, LPRECT rect, DWORD format,
                                    D3DCOLOR color) override {
        return real->DrawTextW(text, count, rect, format, color);
    }
    HRESULT STDMETHODCALLTYPE End() override { return real->End(); }
    HRESULT STDMETHODCALLTYPE OnLostDevice() override { return real->OnLostDevice(); }
    HRESULT STDMETHODCALLTYPE OnResetDevice() override { return real->OnResetDevice(); }

    std::vector<Drawn> drawn;

private:
    ~RecordingFont() override { real->Release(); }

    ID3DXFont* real;
};

// KeepPicture: with LUMAVETH_TEST_PICTURES naming a folder, writes the picture there as NAME.ppm
// for a person to look at; otherwise nothing is written. A picture asked for and not written is a
// failure.
void KeepPicture(const Picture& picture, const char* name) {
    const char* folder = std::getenv("LUMAVETH_TEST_PICTURES");
    if (folder == nullptr || *folder == 0) return;
    const std::string path = std::string(folder) + "/" + name + ".ppm";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << "cannot write " << path;
    std::fprintf(file, "P6 %d %d 255\n", picture.width, picture.height);
    for (DWORD pixel : picture.pixels) {
        unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                static_cast<unsigned char>(pixel >> 8), static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, file);
    }
    EXPECT_EQ(std::fclose(file), 0) << "cannot write " << path;
}

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

class GlFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display to draw on";
        instance = GetModuleHandleA(nullptr);
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_CLASSDC;
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = "FontTest";
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        direct3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(direct3d, nullptr);
        // Fullscreen at the display's own mode, so that the presented frame reaches the display
        // pixel for pixel.
        D3DDISPLAYMODE mode = {};
        ASSERT_EQ(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
        ASSERT_GE(mode.Width, 800u);
        ASSERT_GE(mode.Height, 600u);
        window = CreateWindowExA(0, "FontTest", "Lumaveth font", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, static_cast<int>(mode.Width), static_cast<int>(mode.Height),
                                 nullptr, nullptr, instance, nullptr);
        ASSERT_NE(window, nullptr);
        SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_SYSMENU));
        const test_support::Presentation fullscreen = {.width = mode.Width,
                                                       .height = mode.Height,
                                                       .windowed = FALSE,
                                                       .depthFormat = D3DFMT_D24X8,
                                                       .presentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE};
        ASSERT_EQ(test_support::CreateDevice(direct3d, test_support::PresentParameters(window, fullscreen),
                                             &device),
                  D3D_OK);
        ShowWindow(window, SW_SHOWNORMAL);
        gdiFont = test_support::CreateOverlayFont();
        ASSERT_NE(gdiFont, nullptr);
        ASSERT_EQ(D3DXCreateFont(device, gdiFont, &font), D3D_OK);
        ASSERT_EQ(font->GetLogFont(&logFont), D3D_OK);
        ASSERT_EQ(device->CreateImageSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, &frontCopy), D3D_OK);
        width = static_cast<int>(mode.Width);
        height = static_cast<int>(mode.Height);
    }

    void TearDown() override {
        if (frontCopy) frontCopy->Release();
        if (font) {
            EXPECT_EQ(font->Release(), 0u);
        }
        if (gdiFont) DeleteObject(gdiFont);
        if (device) {
            EXPECT_EQ(device->Release(), 0u);
        }
        if (direct3d) direct3d->Release();
        if (window) DestroyWindow(window);
        if (instance) UnregisterClassA("FontTest", instance);
    }

    // One frame as the program draws it: black, the scene (here only its fill mode), the text.
    Picture DrawFrame(const char* text, RECT rect, D3DCOLOR color, DWORD fillMode = D3DFILL_SOLID) {
        return DrawFrameWith(
            [&] {
                font->Begin();
                font->DrawTextA(text, -1, &rect, DT_LEFT | DT_TOP, color);
                font->End();
            },
            fillMode);
    }

    template <typename Print>
    Picture DrawFrameWith(Print print, DWORD fillMode = D3DFILL_SOLID) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        device->SetRenderState(D3DRS_FILLMODE, fillMode);
        print();
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        Picture picture;
        EXPECT_EQ(device->GetFrontBuffer(frontCopy), D3D_OK);
        D3DLOCKED_RECT locked = {};
        EXPECT_EQ(frontCopy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        if (locked.pBits == nullptr) return picture;
        picture.width = width;
        picture.height = height;
        picture.pixels.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            const BYTE* row =
                static_cast<const BYTE*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch;
            std::memcpy(&picture.pixels[static_cast<size_t>(y) * width], row, static_cast<size_t>(width) * 4);
        }
        frontCopy->UnlockRect();
        return picture;
    }

    // Every pixel of the frame matches the composed text within a rounding step or two.
    void ExpectPicture(const Picture& picture, const Expected& expected, D3DCOLOR color) {
        ASSERT_EQ(picture.width, expected.width);
        float alpha = static_cast<float>(color >> 24) / 255.0f;
        int wrong = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                float coverage = expected.coverage[static_cast<size_t>(y) * picture.width + x] * alpha;
                DWORD pixel = picture.At(x, y);
                for (int shift : {16, 8, 0}) {
                    float want = coverage * static_cast<float>((color >> shift) & 0xFF);
                    int got = static_cast<int>((pixel >> shift) & 0xFF);
                    if (std::fabs(static_cast<float>(got) - want) > 3.0f) {
                        if (++wrong <= 10) {
                            ADD_FAILURE() << "pixel " << x << "," << y << " channel " << shift << ": " << got
                                          << ", expected " << want;
                        }
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    HINSTANCE instance = nullptr;
    HWND window = nullptr;
    IDirect3D8* direct3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    IDirect3DSurface8* frontCopy = nullptr;
    HFONT gdiFont = nullptr;
    ID3DXFont* font = nullptr;
    LOGFONTA logFont = {};
    int width = 0;
    int height = 0;
};

TEST_F(GlFontTest, FrameRateTextLiesExactlyInItsCells) {
    const RECT rect = {0, 0, 800, 600};
    struct Case {
        D3DCOLOR color;
        DWORD fillMode;
    };
    // White as the program prints it, a colour and half alpha that modulate the glyphs, and the
    // scene in wireframe, which must not reach the text.
    const Case cases[] = {{0xFFFFFFFF, D3DFILL_SOLID},
                          {0xFF20FF80, D3DFILL_SOLID},
                          {0x80FFFFFF, D3DFILL_SOLID},
                          {0xFFFFFFFF, D3DFILL_WIREFRAME}};
    Expected expected = Compose(logFont, "59.94", rect, width, height);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "colour 0x" << c.color << " fill " << c.fillMode);
        Picture picture = DrawFrame("59.94", rect, c.color, c.fillMode);
        if (c.color == 0xFFFFFFFF && c.fillMode == D3DFILL_SOLID) KeepPicture(picture, "lumaveth_font_5994");
        ExpectPicture(picture, expected, c.color);
        // The text is there: white pixels, all inside the five cells of the top line.
        int inked = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if ((picture.At(x, y) & 0x00FFFFFF) == 0) continue;
                ++inked;
                EXPECT_LT(y, 25) << x;
                EXPECT_LT(x, 5 * 12) << y;
            }
        }
        EXPECT_GT(inked, 150);
    }
}

TEST_F(GlFontTest, LongTextStopsAtTheRectangle) {
    std::string text;
    for (int line = 0; line < 40; ++line) text += std::string(100, 'W') + "\n";
    // From row 10 the 24th line is cut through its glyphs at row 599, as the rectangle's edge.
    const RECT rect = {0, 10, 800, 600};
    Picture picture = DrawFrame(text.c_str(), rect, 0xFFFFFFFF);
    KeepPicture(picture, "lumaveth_font_clipped");
    int nearRight = 0;
    int nearBottom = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            bool inked = (picture.At(x, y) & 0x00FFFFFF) != 0;
            if (!inked) continue;
            ASSERT_LT(x, 800) << "text beyond the rectangle at row " << y;
            ASSERT_LT(y, 600) << "text beyond the rectangle at column " << x;
            ASSERT_GE(y, 10);
            nearRight += x >= 795;
            nearBottom += y >= 595;
        }
    }
    EXPECT_GT(nearRight, 0) << "the lines reach the right edge";
    EXPECT_GT(nearBottom, 0) << "the last line reaches the bottom edge";
    ExpectPicture(picture, Compose(logFont, text.c_str(), rect, width, height), 0xFFFFFFFF);
}

// The frame rate and the help panel as the program prints them on its grid of 11 x 20 pixel cells,
// in both languages: each line where its cell puts it, and nothing beyond x = 800 or y = 600 on a
// larger display.
TEST_F(GlFontTest, HelpPanelLiesInItsCellsInBothLanguages) {
    ASSERT_GT(width, 800);
    ASSERT_GT(height, 600);
    for (int english : {1, 0}) {
        SCOPED_TRACE(english ? "English" : "Slovak");
        auto* recording = new RecordingFont(font);
        ScreenFont screenFont(recording);  // takes over the recording font's one reference
        Picture picture = DrawFrameWith([&] {
            screenFont.Begin();
            screenFont.Print(0, 0, "59.94");
            PrintHelpPanel(screenFont, english);
            screenFont.End();
        });
        KeepPicture(picture, english ? "lumaveth_help_english" : "lumaveth_help_slovak");
        ASSERT_EQ(recording->drawn.size(), 6u);
        Expected expected{width, height, std::vector<float>(static_cast<size_t>(width) * height, 0.0f)};
        for (const RecordingFont::Drawn& line : recording->drawn) {
            EXPECT_EQ(line.rect.left % 11, 0);
            EXPECT_EQ(line.rect.top % 20, 0);
            ComposeInto(expected, logFont, line.text.c_str(), line.rect);
        }
        ExpectPicture(picture, expected, 0xFFFFFFFF);
        int inked = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if ((picture.At(x, y) & 0x00FFFFFF) == 0) continue;
                ++inked;
                ASSERT_LT(x, 800);
                ASSERT_LT(y, 600);
            }
        }
        EXPECT_GT(inked, 1500) << "five lines of help and the rate";
    }
}

}  // namespace
