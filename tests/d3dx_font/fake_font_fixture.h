// A recording device and the overlay's GDI font ("Arial", 25, bold), for the font's tests.
#ifndef LUMAVETH_TESTS_D3DX_FONT_FAKE_FONT_FIXTURE_H
#define LUMAVETH_TESTS_D3DX_FONT_FAKE_FONT_FIXTURE_H

#include <d3dx8.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3d8/fake/recording_device.h"
#include "platform/win32/headless/headless_host.h"
#include "test_device.h"
#include "test_font.h"

// One vertex of a glyph quad, as DrawPrimitiveUP received it.
struct QuadVertex {
    // The members run in the order of D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, so the drawn
    // bytes can be copied straight in.
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
// 16 bytes of position, 4 of colour and 8 of texture coordinates, with no padding; VerticesOf
// relies on this size.
static_assert(sizeof(QuadVertex) == 28);

// Copies the raw bytes of one draw: a quad of two triangles is 168 bytes, and 168 / 28 gives 6
// vertices.
inline std::vector<QuadVertex> VerticesOf(const fake::DrawUpCall& draw) {
    std::vector<QuadVertex> vertices(draw.vertices.size() / sizeof(QuadVertex));
    std::memcpy(vertices.data(), draw.vertices.data(), vertices.size() * sizeof(QuadVertex));
    return vertices;
}

inline std::vector<QuadVertex> AllDrawnVertices() {
    std::vector<QuadVertex> all;
    for (const fake::DrawUpCall& draw : fake::DrawsUP()) {
        std::vector<QuadVertex> some = VerticesOf(draw);
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

using test_support::CreateOverlayFont;

// SetUp leaves the font unmade, so that a test can first change what the device offers, such as
// its texture formats, and then call CreateFont.
class FakeFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Install();
        fake::Reset();
        ASSERT_EQ(test_support::OpenDevice(
                      reinterpret_cast<HWND>(&windowStandIn),
                      {.width = 1024, .height = 768, .windowed = FALSE, .depthFormat = D3DFMT_D24X8},
                      &direct3d, &device),
                  D3D_OK);
        gdiFont = CreateOverlayFont();
        ASSERT_NE(gdiFont, nullptr);
    }

    void TearDown() override {
        // A failed ASSERT in SetUp still leads here, hence the null checks. The font goes before
        // the device, whose count must then fall to 0.
        if (font != nullptr) {
            EXPECT_EQ(font->Release(), 0u);
        }
        if (gdiFont != nullptr) {
            DeleteObject(gdiFont);
        }
        if (device != nullptr) {
            EXPECT_EQ(device->Release(), 0u) << "the font left references on the device";
        }
        if (direct3d != nullptr) {
            direct3d->Release();
        }
        EXPECT_EQ(fake::LiveObjects(), 0);
        EXPECT_TRUE(fake::Errors().empty()) << fake::Errors().front();
        fake::Reset();
    }

    void CreateFont() { ASSERT_EQ(D3DXCreateFont(device, gdiFont, &font), D3D_OK); }

    // Draws inside a scene, as the frame does.
    INT Draw(const char* text, RECT rect, DWORD format = DT_LEFT | DT_TOP, D3DCOLOR color = 0xFFFFFFFF) {
        // The rectangle is a copy, so a test of DT_CALCRECT has to call DrawTextA itself to see
        // the measured values.
        device->BeginScene();
        INT height = font->DrawTextA(text, -1, &rect, format, color);
        device->EndScene();
        return height;
    }

    // Only its address is used, as a window handle that is not null.
    int windowStandIn = 0;
    IDirect3D8* direct3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    HFONT gdiFont = nullptr;
    ID3DXFont* font = nullptr;
};

#endif
