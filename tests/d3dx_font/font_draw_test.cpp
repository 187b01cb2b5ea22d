// The D3DX font against the recording device: its glyph texture and the quads DrawTextA emits.
#include <algorithm>
#include <cmath>
#include <string>

#include "fake_font_fixture.h"

namespace {

IDirect3DTexture8* GlyphTexture() {
    // The fake hands out textures in creation order; the font makes exactly one.
    const std::vector<fake::DrawUpCall>& draws = fake::DrawsUP();
    return draws.empty() ? nullptr : static_cast<IDirect3DTexture8*>(draws.back().texture);
}

bool IsHalfPixel(float value) { return std::fabs(value - (std::floor(value) + 0.5f)) < 1e-4f; }

struct Bounds {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};
Bounds BoundsOf(const std::vector<QuadVertex>& vertices) {
    Bounds bounds;
    for (const QuadVertex& v : vertices) {
        bounds.left = std::min(bounds.left, v.x);
        bounds.top = std::min(bounds.top, v.y);
        bounds.right = std::max(bounds.right, v.x);
        bounds.bottom = std::max(bounds.bottom, v.y);
    }
    return bounds;
}

TEST_F(FakeFontTest, BuildsOneWhiteGlyphTextureAtCreation) {
    CreateFont();
    ASSERT_EQ(fake::CountCalls("CreateTexture"), 1);
    EXPECT_EQ(fake::CountCalls("LockRect"), 1);
    EXPECT_EQ(fake::CountCalls("UnlockRect"), 1);
    EXPECT_EQ(fake::LiveObjects(fake::Kind::Texture), 1);
    std::string creation = fake::CallsNamed("CreateTexture")[0];
    // Width, height, one level, no usage, A8R8G8B8 (21), managed pool (1).
    EXPECT_NE(creation.find(",1,0,D3DFMT_A8R8G8B8,D3DPOOL_MANAGED)"), std::string::npos) << creation;

    Draw("5", RECT{0, 0, 800, 600});
    auto* texture = GlyphTexture();
    ASSERT_NE(texture, nullptr);
    std::vector<fake::LevelContents> levels = fake::TextureContents(texture);
    ASSERT_EQ(levels.size(), 1u);
    const fake::LevelContents& level = levels[0];
    int inked = 0;
    for (UINT y = 0; y < level.height; ++y) {
        for (UINT x = 0; x < level.width; ++x) {
            DWORD texel;
            std::memcpy(&texel, &level.bytes[y * level.pitch + 4 * x], 4);
            ASSERT_EQ(texel & 0x00FFFFFFu, 0x00FFFFFFu) << "texel " << x << "," << y << " is not white";
            if ((texel >> 24) != 0) ++inked;
        }
    }
    // 200-odd bold glyphs of about 12 x 15 pixels.
    EXPECT_GT(inked, 10000);

    // The quad of "5" shows inked texels: a glyph with real coverage, anti-aliased (partial alpha).
    std::vector<QuadVertex> quad = VerticesOf(fake::DrawsUP().back());
    ASSERT_EQ(quad.size(), 6u);
    Bounds uv;
    for (const QuadVertex& v : quad) {
        uv.left = std::min(uv.left, v.u * level.width);
        uv.right = std::max(uv.right, v.u * level.width);
        uv.top = std::min(uv.top, v.v * level.height);
        uv.bottom = std::max(uv.bottom, v.v * level.height);
    }
    int full = 0;
    int partial = 0;
    for (int y = static_cast<int>(std::lround(uv.top)); y < std::lround(uv.bottom); ++y) {
        for (int x = static_cast<int>(std::lround(uv.left)); x < std::lround(uv.right); ++x) {
            int alpha = level.bytes[y * level.pitch + 4 * x + 3];
            full += alpha == 255;
            partial += alpha > 0 && alpha < 255;
        }
    }
    EXPECT_GT(full, 20);
    EXPECT_GT(partial, 5);
}

TEST_F(FakeFontTest, FallsBackToA4R4G4B4WhereA8R8G8B8IsRefused) {
    fake::SetTextureFormats({D3DFMT_R5G6B5, D3DFMT_A4R4G4B4});
    CreateFont();
    std::string creation = fake::CallsNamed("CreateTexture")[0];
    EXPECT_NE(creation.find(",1,0,D3DFMT_A4R4G4B4,D3DPOOL_MANAGED)"), std::string::npos) << creation;
}

TEST_F(FakeFontTest, GlyphQuadsMapTexelsOneToOneOntoPixelCentres) {
    CreateFont();
    Draw("59.94 AgW", RECT{37, 11, 800, 600});
    ASSERT_EQ(fake::DrawsUP().size(), 1u);
    const fake::DrawUpCall& draw = fake::DrawsUP()[0];
    EXPECT_EQ(draw.primitiveType, D3DPT_TRIANGLELIST);
    EXPECT_EQ(draw.stride, 28u);
    EXPECT_EQ(draw.vertexShader, static_cast<DWORD>(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1));
    std::vector<QuadVertex> vertices = VerticesOf(draw);
    ASSERT_EQ(vertices.size(), 8u * 6u) << "one quad per visible character, none for the space";
    D3DSURFACE_DESC desc = {};
    ASSERT_EQ(GlyphTexture()->GetLevelDesc(0, &desc), D3D_OK);
    float previousLeft = -1;
    for (size_t quad = 0; quad < vertices.size(); quad += 6) {
        std::vector<QuadVertex> corners(vertices.begin() + quad, vertices.begin() + quad + 6);
        Bounds xy = BoundsOf(corners);
        for (const QuadVertex& v : corners) {
            EXPECT_TRUE(IsHalfPixel(v.x) && IsHalfPixel(v.y)) << v.x << "," << v.y;
            EXPECT_EQ(v.z, 0.0f);
            EXPECT_EQ(v.rhw, 1.0f);
            // Each corner's texel offset from the quad's corner equals its pixel offset.
            float du = (v.u - corners[0].u) * desc.Width;
            float dv = (v.v - corners[0].v) * desc.Height;
            EXPECT_NEAR(du, v.x - corners[0].x, 1e-3f);
            EXPECT_NEAR(dv, v.y - corners[0].y, 1e-3f);
        }
        EXPECT_GT(xy.left, previousLeft) << "characters run left to right";
        previousLeft = xy.left;
        // Liberation Sans Bold at a 25-pixel cell: ascent 20 (1854 of 2288 units), so every glyph of
        // this line lies in the cell from row 11 to row 35 and the baseline row is 11 + 20.
        EXPECT_GE(xy.top, 11 - 0.5f);
        EXPECT_LE(xy.bottom, 11 + 25 - 0.5f);
    }
    // "5" sits on the baseline: its last row is the one just above it.
    Bounds five = BoundsOf(std::vector<QuadVertex>(vertices.begin(), vertices.begin() + 6));
    EXPECT_EQ(five.bottom, 11 + 20 - 0.5f);
    EXPECT_GE(five.left, 37 - 0.5f);
    EXPECT_LE(five.left, 37 + 1.5f);
}

TEST_F(FakeFontTest, ClipsLongTextToTheRectangle) {
    CreateFont();
    std::string line(120, 'W');
    std::string text;
    for (int i = 0; i < 40; ++i) text += line + "\n";
    Draw(text.c_str(), RECT{0, 0, 800, 600});
    Bounds bounds = BoundsOf(AllDrawnVertices());
    EXPECT_GE(bounds.left, -0.5f);
    EXPECT_GE(bounds.top, -0.5f);
    EXPECT_EQ(bounds.right, 799.5f) << "the last column drawn is 799";
    EXPECT_LE(bounds.bottom, 599.5f);

    // Lines from row 10 on: the 24th (cell 585..609) is cut through its glyphs at row 599.
    fake::ClearCalls();
    Draw(text.c_str(), RECT{0, 10, 800, 600});
    std::vector<QuadVertex> vertices = AllDrawnVertices();
    ASSERT_FALSE(vertices.empty());
    bounds = BoundsOf(vertices);
    EXPECT_GE(bounds.top, 9.5f);
    EXPECT_EQ(bounds.right, 799.5f);
    EXPECT_EQ(bounds.bottom, 599.5f);

    // A cut glyph keeps its texels where they were: one texel per pixel in the part that is left.
    D3DSURFACE_DESC desc = {};
    ASSERT_EQ(GlyphTexture()->GetLevelDesc(0, &desc), D3D_OK);
    for (size_t quad = 0; quad < vertices.size(); quad += 6) {
        const QuadVertex& a = vertices[quad];
        const QuadVertex& d = vertices[quad + 4];  // the opposite corner
        ASSERT_NEAR((d.u - a.u) * desc.Width, d.x - a.x, 1e-3f);
        ASSERT_NEAR((d.v - a.v) * desc.Height, d.y - a.y, 1e-3f);
    }

    // A smaller rectangle cuts the second line through its glyphs (rows 23 to 37 of W).
    fake::ClearCalls();
    Draw(text.c_str(), RECT{-5, -7, 100, 30});
    bounds = BoundsOf(AllDrawnVertices());
    EXPECT_GE(bounds.left, -5.5f);
    EXPECT_GE(bounds.top, -7.5f);
    EXPECT_EQ(bounds.right, 99.5f);
    EXPECT_EQ(bounds.bottom, 29.5f);
}

TEST_F(FakeFontTest, NoClipDrawsBeyondTheRectangleInBatches) {
    CreateFont();
    std::string text(600, 'W');
    Draw(text.c_str(), RECT{0, 0, 800, 600}, DT_NOCLIP);
    // 600 quads in batches of at most 256.
    ASSERT_EQ(fake::DrawsUP().size(), 3u);
    UINT total = 0;
    for (const fake::DrawUpCall& draw : fake::DrawsUP()) {
        EXPECT_LE(draw.primitiveCount, 2u * 256u);
        EXPECT_EQ(draw.VertexCount(), fake::VerticesFor(draw.primitiveType, draw.primitiveCount));
        total += draw.VertexCount();
    }
    EXPECT_EQ(total, 600u * 6u);
    EXPECT_GT(BoundsOf(AllDrawnVertices()).right, 800.0f * 10);
}

TEST_F(FakeFontTest, ColourGoesIntoEveryVertex) {
    CreateFont();
    Draw("Frames 59.94", RECT{0, 0, 800, 600}, 0, 0x80FF2010);
    std::vector<QuadVertex> vertices = AllDrawnVertices();
    ASSERT_FALSE(vertices.empty());
    for (const QuadVertex& v : vertices) EXPECT_EQ(v.color, 0x80FF2010u);
}

TEST_F(FakeFontTest, ReturnsTheHeightOfTheTextAndMeasures) {
    CreateFont();
    struct Case {
        const char* text;
        INT height;
    };
    const Case cases[] = {{"59.94", 25}, {"a\nb", 50}, {"a\r\nb\rc", 75}, {"", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Draw(c.text, RECT{0, 0, 800, 600}), c.height) << c.text;
    }
    // Even text cut off entirely reports its full height.
    EXPECT_EQ(Draw("x\ny\nz", RECT{0, 0, 800, 10}), 75);

    fake::ClearCalls();
    RECT measured = {10, 20, 800, 600};
    device->BeginScene();
    EXPECT_EQ(font->DrawTextA("W\nWW", -1, &measured, DT_CALCRECT, 0xFFFFFFFF), 50);
    device->EndScene();
    EXPECT_TRUE(fake::DrawsUP().empty()) << "measuring draws nothing";
    EXPECT_EQ(measured.top, 20);
    EXPECT_EQ(measured.bottom, 70);
    RECT one = {0, 0, 800, 600};
    font->DrawTextA("W", -1, &one, DT_CALCRECT, 0);
    EXPECT_EQ(measured.right - measured.left, 2 * one.right) << "the wider line sets the width";
    EXPECT_GT(one.right, 15);

    // Explicit lengths stop early; errors draw nothing and give 0.
    RECT rect = {0, 0, 800, 600};
    device->BeginScene();
    EXPECT_EQ(font->DrawTextA("ab\ncd", 2, &rect, 0, 0xFFFFFFFF), 25);
    EXPECT_EQ(font->DrawTextA(nullptr, -1, &rect, 0, 0xFFFFFFFF), 0);
    EXPECT_EQ(font->DrawTextA("ab", -1, nullptr, 0, 0xFFFFFFFF), 0);
    EXPECT_EQ(font->DrawTextA("ab", -2, &rect, 0, 0xFFFFFFFF), 0);
    device->EndScene();
}

TEST_F(FakeFontTest, DrawingCreatesNothing) {
    CreateFont();
    fake::ClearCalls();
    for (int frame = 0; frame < 50; ++frame) {
        font->Begin();
        Draw("59.94", RECT{0, 0, 800, 600});
        Draw("Program: Lumaveth (frames per second)", RECT{110, 60, 800, 600});
        font->End();
    }
    for (const char* call : {"CreateTexture", "CreateVertexBuffer", "CreateImageSurface", "LockRect"}) {
        EXPECT_EQ(fake::CountCalls(call), 0) << call;
    }
    EXPECT_EQ(fake::CountCalls("DrawPrimitiveUP"), 100);
}

}  // namespace
