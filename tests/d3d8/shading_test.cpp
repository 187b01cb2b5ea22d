// The fixed-function state this program and its utility library use: texture stage 0 operations,
// vertex colours, lighting off and on, blending, the alpha test, depth states, fill mode, filters.
#include <cstring>
#include <vector>

#include "gl_device_fixture.h"

namespace {

class ShadingTest : public ScreenSpaceDeviceTest {
protected:
    void TearDown() override {
        if (device != nullptr) device->SetTexture(0, nullptr);
        if (texture != nullptr) {
            EXPECT_EQ(texture->Release(), 0u);
        }
        ScreenSpaceDeviceTest::TearDown();
    }

    // A texture of one colour per texel, rows top-down.
    void MakeTexture(int size, const DWORD* texels, D3DFORMAT format = D3DFMT_A8R8G8B8) {
        texture = CreateFilledTexture(size, size, 1, format,
                                      [&](UINT, UINT x, UINT y) { return texels[y * size + x]; });
        ASSERT_NE(texture, nullptr);
    }

    void DrawTexturedRect(float left, float top, float right, float bottom, DWORD color) {
        const TexturedScreenVertex quad[4] = {{left, top, 0, 1, color, 0, 0},
                                              {right, top, 0, 1, color, 1, 0},
                                              {left, bottom, 0, 1, color, 0, 1},
                                              {right, bottom, 0, 1, color, 1, 1}};
        EXPECT_EQ(device->SetVertexShader(kTexturedScreenFvf), D3D_OK);
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]), D3D_OK);
    }

    // One frame: clear, what draw does, present; the colour at (x, y).
    template <typename Draw>
    DWORD FrameColor(DWORD clearColor, Draw draw, int x = 50, int y = 50) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColor, 1, 0);
        device->BeginScene();
        draw();
        device->EndScene();
        Picture picture = PresentAndRead();
        return picture.width > x ? picture.Rgb(x, y) : 0xDEADBEEF;
    }

    IDirect3DTexture8* texture = nullptr;
};

// Stage 0 combines the texture and the diffuse colour as COLOROP / ALPHAOP say; the default is
// MODULATE, and with no texture set the result is the diffuse colour.
TEST_F(ShadingTest, StageZeroOperationsCombineTextureAndDiffuse) {
    const DWORD texel = 0xFF8080FF;    // (0.5, 0.5, 1)
    const DWORD diffuse = 0xFFFF8000;  // (1, 0.5, 0)
    MakeTexture(1, &texel);
    struct Case {
        const char* name;
        DWORD colorOp, arg1, arg2;
        bool textured;
        DWORD expected;
    };
    const Case cases[] = {
        {"default MODULATE", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, true, 0x804000},
        {"SELECTARG1 texture", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, 0x8080FF},
        {"SELECTARG2 diffuse", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, 0xFF8000},
        {"ADD", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, 0xFFFFFF},
        {"DISABLE gives diffuse", D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, 0xFF8000},
        {"MODULATE without a texture", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, false, 0xFF8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2);
        device->SetTexture(0, c.textured ? texture : nullptr);
        DWORD got = FrameColor(0xFF000000, [&] { DrawTexturedRect(0, 0, 100, 100, diffuse); });
        EXPECT_TRUE(Near(got, c.expected, 2)) << std::hex << got << " instead of " << c.expected;
    }
}

// Each combination of stage 0 choices in use is a program of its own, and the device keeps a
// limited number of them: more combinations than that, twice over, still give every one its own
// result once older programs have made room.
TEST_F(ShadingTest, MoreStageCombinationsThanTheDeviceKeepsProgramsFor) {
    const DWORD texel = 0xFF8080FF;
    const DWORD diffuse = 0xFFFF8000;
    MakeTexture(1, &texel);
    device->SetTexture(0, texture);
    const DWORD ops[] = {D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE, D3DTOP_ADD,
                         D3DTOP_MODULATE2X};
    const DWORD args[] = {D3DTA_TEXTURE, D3DTA_DIFFUSE};
    auto channel = [](DWORD color, int shift) {
        return static_cast<float>((color >> shift) & 0xFF) / 255.0f;
    };
    for (int round = 0; round < 2; ++round) {
        for (DWORD op : ops) {
            for (DWORD arg1 : args) {
                for (DWORD arg2 : args) {
                    SCOPED_TRACE(testing::Message()
                                 << "round " << round << " op " << op << " args " << arg1 << "," << arg2);
                    device->SetTextureStageState(0, D3DTSS_COLOROP, op);
                    device->SetTextureStageState(0, D3DTSS_COLORARG1, arg1);
                    device->SetTextureStageState(0, D3DTSS_COLORARG2, arg2);
                    DWORD expected = 0;
                    for (int shift : {16, 8, 0}) {
                        float a = channel(arg1 == D3DTA_TEXTURE ? texel : diffuse, shift);
                        float b = channel(arg2 == D3DTA_TEXTURE ? texel : diffuse, shift);
                        float v = op == D3DTOP_SELECTARG1   ? a
                                  : op == D3DTOP_SELECTARG2 ? b
                                  : op == D3DTOP_MODULATE   ? a * b
                                  : op == D3DTOP_ADD        ? a + b
                                                            : 2 * a * b;
                        v = v > 1 ? 1 : v;
                        expected |= static_cast<DWORD>(v * 255.0f + 0.5f) << shift;
                    }
                    DWORD got = FrameColor(0xFF000000, [&] { DrawTexturedRect(0, 0, 100, 100, diffuse); });
                    EXPECT_TRUE(Near(got, expected, 2)) << std::hex << got << " instead of " << expected;
                }
            }
        }
    }
}

// Programs made ahead of their first draw (the ES dialect makes one as a state block is recorded
// and as a texture is created) leave the program of the draws in between in use, and draw as
// their states say once those are set.
TEST_F(ShadingTest, ProgramsMadeAheadOfTheirDrawsLeaveTheDrawingOneInUse) {
    const DWORD texel = 0xFF8080FF;
    const DWORD diffuse = 0xFFFF8000;
    MakeTexture(1, &texel);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTexture(0, nullptr);
    DWORD token = 0;
    IDirect3DTexture8* another = nullptr;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
    device->BeginScene();
    DrawTexturedRect(0, 0, 100, 100, diffuse);
    ASSERT_EQ(device->BeginStateBlock(), D3D_OK);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTexture(0, texture);
    ASSERT_EQ(device->EndStateBlock(&token), D3D_OK);
    DrawTexturedRect(100, 0, 200, 100, diffuse);
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &another), D3D_OK);
    DrawTexturedRect(200, 0, 300, 100, diffuse);
    ASSERT_EQ(device->ApplyStateBlock(token), D3D_OK);
    DrawTexturedRect(0, 100, 100, 200, diffuse);
    device->EndScene();
    const Picture picture = PresentAndRead();
    ASSERT_GE(picture.width, 300);
    for (int x : {50, 150, 250}) {
        EXPECT_TRUE(Near(picture.Rgb(x, 50), 0xFF8000, 2))
            << "x " << x << ": " << std::hex << picture.Rgb(x, 50);
    }
    EXPECT_TRUE(Near(picture.Rgb(50, 150), 0x8080FF, 2)) << std::hex << picture.Rgb(50, 150);
    device->SetTexture(0, nullptr);
    EXPECT_EQ(device->DeleteStateBlock(token), D3D_OK);
    EXPECT_EQ(another->Release(), 0u);
}

// A vertex without a colour of its own is opaque white; with lighting on (the default) and no
// lights, transformed vertices are black; pre-transformed ones are never lit.
TEST_F(ShadingTest, DiffuseDefaultsAndLighting) {
    D3DMATRIX identity = {};
    identity._11 = identity._22 = identity._33 = identity._44 = 1;
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &identity);
    struct Position {
        float x, y, z;
    };
    const Position triangle[3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}};  // covers the top-left corner
    const auto drawPlain = [&] {
        device->SetVertexShader(D3DFVF_XYZ);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof triangle[0]);
    };
    EXPECT_EQ(FrameColor(0xFF0000FF, drawPlain), 0xFFFFFFu) << "no diffuse, lighting off";
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    EXPECT_EQ(FrameColor(0xFF0000FF, drawPlain), 0x000000u) << "lighting on, no lights";
    EXPECT_EQ(FrameColor(0xFF0000FF, [&] { FillRect(0, 0, 100, 100, 0xFF00FF00); }), 0x00FF00u)
        << "pre-transformed with lighting on";
}

// Alpha blending with SRCALPHA / INVSRCALPHA, and the alpha test against ALPHAREF.
TEST_F(ShadingTest, AlphaBlendingAndAlphaTest) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    DWORD blended = FrameColor(0xFF0000FF, [&] { FillRect(0, 0, 100, 100, 0x80FF0000); });
    EXPECT_TRUE(Near(blended, 0x80007F, 2)) << std::hex << blended;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);

    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 0x80);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    EXPECT_EQ(FrameColor(0xFF0000FF, [&] { FillRect(0, 0, 100, 100, 0x80FF0000); }), 0x0000FFu)
        << "0x80 > 0x80";
    EXPECT_EQ(FrameColor(0xFF0000FF, [&] { FillRect(0, 0, 100, 100, 0x81FF0000); }), 0xFF0000u)
        << "0x81 > 0x80";
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    EXPECT_EQ(FrameColor(0xFF0000FF, [&] { FillRect(0, 0, 100, 100, 0x00FF0000); }), 0xFF0000u) << "test off";
}

// The factors reach each blended draw as they were last set, also when they are set one at a time
// while blending is off: each case follows the previous one on the same device.
TEST_F(ShadingTest, BlendFactorsSetBetweenDrawsAreTheOnesUsed) {
    struct Case {
        DWORD source, destination, expected;
    };
    // Half-transparent red over blue.
    const Case cases[] = {{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x80007F},
                          {D3DBLEND_ONE, D3DBLEND_ZERO, 0xFF0000},
                          {D3DBLEND_ZERO, D3DBLEND_ONE, 0x0000FF},
                          {D3DBLEND_ONE, D3DBLEND_ONE, 0xFF00FF},
                          {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x80007F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blend " << c.source << ", " << c.destination);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetRenderState(D3DRS_SRCBLEND, c.source);
        EXPECT_EQ(FrameColor(0xFF0000FF, [&] { FillRect(0, 0, 100, 100, 0x80FF0000); }), 0xFF0000u)
            << "blending off";
        device->SetRenderState(D3DRS_DESTBLEND, c.destination);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        const DWORD blended = FrameColor(0xFF0000FF, [&] { FillRect(0, 0, 100, 100, 0x80FF0000); });
        EXPECT_TRUE(Near(blended, c.expected, 2)) << std::hex << blended;
    }
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

// ZENABLE, ZFUNC and ZWRITEENABLE decide which of two overlapping quads is seen.
TEST_F(ShadingTest, DepthStates) {
    struct Case {
        const char* name;
        DWORD zenable, zfunc, zwrite;
        DWORD expected;  // near red (z 0.3) drawn first, far green (z 0.6) second
    };
    const Case cases[] = {
        {"LESSEQUAL keeps the nearer", D3DZB_TRUE, D3DCMP_LESSEQUAL, TRUE, 0xFF0000},
        {"GREATER keeps the farther", D3DZB_TRUE, D3DCMP_GREATER, TRUE, 0x00FF00},
        {"depth test off: last drawn", D3DZB_FALSE, D3DCMP_LESSEQUAL, TRUE, 0x00FF00},
        {"no depth writes: last drawn", D3DZB_TRUE, D3DCMP_LESSEQUAL, FALSE, 0x00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->SetRenderState(D3DRS_ZENABLE, c.zenable);
        device->SetRenderState(D3DRS_ZFUNC, c.zfunc);
        device->SetRenderState(D3DRS_ZWRITEENABLE, c.zwrite);
        // GREATER needs a cleared depth below both quads.
        const float clearZ = c.zfunc == D3DCMP_GREATER ? 0.0f : 1.0f;
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, clearZ, 0);
        device->BeginScene();
        FillRect(0, 0, 100, 100, 0xFFFF0000, 0.3f);
        FillRect(0, 0, 100, 100, 0xFF00FF00, 0.6f);
        device->EndScene();
        Picture picture = PresentAndRead();
        ASSERT_EQ(picture.width, width);
        EXPECT_EQ(picture.Rgb(50, 50), c.expected);
    }
}

// ZWRITEENABLE decides depth writes however it and ZENABLE were set before the draw: set while the
// test is off, turned back on while it is off, the test switched off and on again (the font's
// Begin and End switch both). A Clear in between still clears the depth.
TEST_F(ShadingTest, DepthWritesFollowTheStatesInWhateverOrderTheyCame) {
    struct Step {
        D3DRENDERSTATETYPE state;
        DWORD value;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;  // after a frame that leaves depth 0.3 over the quads
        bool nearQuad;            // near red (z 0.3) drawn before far green (z 0.6)
        DWORD expected;
    };
    const Case cases[] = {
        {"writes off with the test off, then the test on",
         {{D3DRS_ZENABLE, D3DZB_FALSE}, {D3DRS_ZWRITEENABLE, FALSE}, {D3DRS_ZENABLE, D3DZB_TRUE}},
         true,
         0x00FF00},
        {"writes off and back on while the test is off",
         {{D3DRS_ZWRITEENABLE, FALSE},
          {D3DRS_ZENABLE, D3DZB_FALSE},
          {D3DRS_ZWRITEENABLE, TRUE},
          {D3DRS_ZENABLE, D3DZB_TRUE}},
         true,
         0xFF0000},
        {"the test off and on again with writes off",
         {{D3DRS_ZWRITEENABLE, FALSE}, {D3DRS_ZENABLE, D3DZB_FALSE}, {D3DRS_ZENABLE, D3DZB_TRUE}},
         true,
         0x00FF00},
        {"both off, then put back in reverse",
         {{D3DRS_ZENABLE, D3DZB_FALSE},
          {D3DRS_ZWRITEENABLE, FALSE},
          {D3DRS_ZWRITEENABLE, TRUE},
          {D3DRS_ZENABLE, D3DZB_TRUE}},
         true,
         0xFF0000},
        {"cleared after writes came back on while the test was off",
         {{D3DRS_ZWRITEENABLE, FALSE}, {D3DRS_ZENABLE, D3DZB_FALSE}, {D3DRS_ZWRITEENABLE, TRUE}},
         false,
         0x00FF00},
    };
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        FrameColor(0xFF000000, [&] { FillRect(0, 0, 100, 100, 0xFFFF0000, 0.3f); });
        for (const Step& step : c.steps) device->SetRenderState(step.state, step.value);
        const DWORD seen = FrameColor(0xFF000000, [&] {
            device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
            if (c.nearQuad) FillRect(0, 0, 100, 100, 0xFFFF0000, 0.3f);
            FillRect(0, 0, 100, 100, 0xFF00FF00, 0.6f);
        });
        EXPECT_EQ(seen, c.expected);
    }
}

// Clear fills the target and the depth buffer whatever the write masks say, and leaves the masks
// as the render states set them for the draws after it.
TEST_F(ShadingTest, ClearIgnoresTheWriteMasksAndKeepsThem) {
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    EXPECT_EQ(FrameColor(0xFF0000FF, [&] { FillRect(0, 0, 100, 100, 0xFFFF0000, 0.5f); }), 0x0000FFu)
        << "cleared despite the colour mask; the quad after it kept out";
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0x0F);
    // The depth buffer was cleared to 1 despite its mask, and draws still write no depth.
    const auto twoQuads = [&] {
        FillRect(0, 0, 100, 100, 0xFFFF0000, 0.3f);
        FillRect(0, 0, 100, 100, 0xFF00FF00, 0.6f);
    };
    EXPECT_EQ(FrameColor(0xFF000000, twoQuads), 0x00FF00u);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    EXPECT_EQ(FrameColor(0xFF000000, twoQuads), 0xFF0000u) << "depth written again";
}

// Each bit of COLORWRITEENABLE lets its own channel through: a white quad over grey keeps the
// grey in the channels whose bits are off.
TEST_F(ShadingTest, ColorWriteEnableMasksEachChannelByItsBit) {
    const struct {
        DWORD channels;
        DWORD expected;
    } cases[] = {
        {D3DCOLORWRITEENABLE_RED, 0xFF4040},
        {D3DCOLORWRITEENABLE_GREEN, 0x40FF40},
        {D3DCOLORWRITEENABLE_BLUE, 0x4040FF},
        {D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_BLUE, 0xFF40FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "channels " << c.channels);
        device->SetRenderState(D3DRS_COLORWRITEENABLE, c.channels);
        EXPECT_EQ(FrameColor(0xFF404040, [&] { FillRect(0, 0, 100, 100, 0xFFFFFFFF); }), c.expected);
    }
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0x0F);
}

// Wireframe draws the edges of a quad and leaves its inside; SOLID fills it again.
TEST_F(ShadingTest, FillModeWireframeDrawsOnlyEdges) {
    const auto quad = [&] { FillRect(100, 100, 300, 200, 0xFFFFFFFF); };
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    device->BeginScene();
    quad();
    device->EndScene();
    Picture picture = PresentAndRead();
    ASSERT_EQ(picture.width, width);
    EXPECT_EQ(picture.Rgb(150, 150), 0u) << "inside of the quad";
    EXPECT_GT(picture.Count(100, 99, 300, 102, 0xFFFFFF), 150) << "top edge";
    EXPECT_LT(picture.Count(100, 100, 300, 200, 0xFFFFFF), 200 * 100 / 4);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    EXPECT_EQ(FrameColor(0xFF000000, quad, 150, 150), 0xFFFFFFu);
}

// Texture filters of stage 0: POINT keeps texel edges sharp, LINEAR blends between texels, and the
// MIP filter picks the level that fits the drawn size.
TEST_F(ShadingTest, FiltersAndMipLevels) {
    const DWORD texels[4] = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF};  // black | white columns
    MakeTexture(2, texels);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    const auto draw = [&] { DrawTexturedRect(0, 0, 200, 200, 0xFFFFFFFF); };
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    EXPECT_EQ(FrameColor(0xFF0000FF, draw, 99, 100), 0x000000u);
    EXPECT_EQ(FrameColor(0xFF0000FF, draw, 100, 100), 0xFFFFFFu);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    DWORD middle = FrameColor(0xFF0000FF, draw, 100, 100);
    EXPECT_TRUE(Near(middle, 0x7F7F7F, 3)) << std::hex << middle;
    device->SetTexture(0, nullptr);
    EXPECT_EQ(texture->Release(), 0u);
    texture = nullptr;

    // Levels of 4x4, 2x2 and 1x1 texels in red, green and blue, each written on its own.
    const DWORD colors[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    texture =
        CreateFilledTexture(4, 4, 0, D3DFMT_X8R8G8B8, [&](UINT level, UINT, UINT) { return colors[level]; });
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetLevelCount(), 3u);
    for (UINT level = 0; level < 3; ++level) {
        D3DSURFACE_DESC desc = {};
        ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, 4u >> level);
    }
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    const auto drawSized = [&](float size) {
        return [this, size] { DrawTexturedRect(0, 0, size, size, 0xFFFFFFFF); };
    };
    EXPECT_EQ(FrameColor(0xFF000000, drawSized(4), 1, 1), 0xFF0000u) << "4x4 pixels: level 0";
    EXPECT_EQ(FrameColor(0xFF000000, drawSized(2), 0, 0), 0x00FF00u) << "2x2 pixels: level 1";
    EXPECT_EQ(FrameColor(0xFF000000, drawSized(1), 0, 0), 0x0000FFu) << "1x1 pixel: level 2";
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
    EXPECT_EQ(FrameColor(0xFF000000, drawSized(1), 0, 0), 0xFF0000u) << "no mip filter: level 0 only";
}

// Sampling set between draws of one frame applies to the draws after it only, also when each draw
// of a frame has a combination of its own (the border colour makes each its own) and a later frame
// comes back to the first ones.
TEST_F(ShadingTest, SamplingChangedBetweenDrawsOfOneFrameAppliesToTheNextDraw) {
    const DWORD texels[4] = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF};  // black | white columns
    MakeTexture(2, texels);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    constexpr int kDraws = 12;
    const auto drawAll = [&](bool reversed) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1, 0);
        device->BeginScene();
        for (int n = 0; n < kDraws; ++n) {
            const int i = reversed ? kDraws - 1 - n : n;
            device->SetTextureStageState(0, D3DTSS_MAGFILTER, i % 2 == 0 ? D3DTEXF_POINT : D3DTEXF_LINEAR);
            device->SetTextureStageState(0, D3DTSS_BORDERCOLOR, static_cast<DWORD>(i));
            const float left = static_cast<float>(i % 6) * 40.0f;
            const float top = static_cast<float>(i / 6) * 40.0f;
            DrawTexturedRect(left, top, left + 40, top + 40, 0xFFFFFFFF);
        }
        device->EndScene();
        return PresentAndRead();
    };
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "second frame, last combination first" : "first frame");
        Picture picture = drawAll(reversed);
        ASSERT_GE(picture.width, 240);
        for (int i = 0; i < kDraws; ++i) {
            // Right of the quad's middle: white with POINT, between the columns with LINEAR.
            const DWORD rgb = picture.Rgb(i % 6 * 40 + 20, i / 6 * 40 + 20);
            if (i % 2 == 0) {
                EXPECT_EQ(rgb, 0xFFFFFFu) << "draw " << i;
            } else {
                EXPECT_TRUE(Near(rgb, 0x7F7F7F, 40) && rgb != 0xFFFFFFu)
                    << "draw " << i << " " << std::hex << rgb;
            }
        }
    }
}

// Draws from the caller's memory with different vertex sizes and draws from a vertex buffer follow
// one another in a frame, each with its own vertices.
TEST_F(ShadingTest, DrawsFromMemoryAndFromVertexBuffersMixInOneFrame) {
    IDirect3DVertexBuffer8* buffer = nullptr;
    const ScreenVertex stored[4] = {{100, 0, 0, 1, 0xFF00FF00},
                                    {150, 0, 0, 1, 0xFF00FF00},
                                    {100, 50, 0, 1, 0xFF00FF00},
                                    {150, 50, 0, 1, 0xFF00FF00}};
    ASSERT_EQ(device->CreateVertexBuffer(sizeof stored, 0, kScreenFvf, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    BYTE* locked = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &locked, 0), D3D_OK);
    std::memcpy(locked, stored, sizeof stored);
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
    const DWORD white[1] = {0xFFFFFFFF};
    MakeTexture(1, white);

    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
        device->BeginScene();
        FillRect(0, 0, 50, 50, 0xFFFF0000);  // 20-byte vertices
        device->SetTexture(0, texture);
        DrawTexturedRect(50, 0, 100, 50, 0xFF0000FF);  // 28-byte vertices, after 80 bytes
        device->SetTexture(0, nullptr);
        device->SetVertexShader(kScreenFvf);
        EXPECT_EQ(device->SetStreamSource(0, buffer, sizeof stored[0]), D3D_OK);
        EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        FillRect(150, 0, 200, 50, 0xFFFFFF00);
        device->SetTexture(0, texture);
        DrawTexturedRect(200, 0, 250, 50, 0xFFFF00FF);
        device->SetTexture(0, nullptr);
        device->EndScene();
        Picture picture = PresentAndRead();
        ASSERT_GE(picture.width, 250);
        const DWORD expected[5] = {0xFF0000, 0x0000FF, 0x00FF00, 0xFFFF00, 0xFF00FF};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(picture.Count(i * 50, 0, i * 50 + 50, 50, expected[i]), 50 * 50) << "quad " << i;
        }
    }
    EXPECT_EQ(buffer->Release(), 0u);
}

// Each texture is drawn with the sampling the stage has when it is drawn, whatever it was drawn
// with before: two textures with filters of their own in one frame (as the sphere's and the
// font's), one of them drawn again with the other's, and a change made while no texture was set.
TEST_F(ShadingTest, EachTextureIsSampledAsTheStageSaysWhenItIsDrawn) {
    const DWORD texels[4] = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF};  // black | white columns
    MakeTexture(2, texels);
    IDirect3DTexture8* other = CreateFilledTexture(2, 2, 1, D3DFMT_A8R8G8B8,
                                                   [&](UINT, UINT x, UINT y) { return texels[y * 2 + x]; });
    ASSERT_NE(other, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    struct Draw {
        IDirect3DTexture8* texture;
        DWORD magFilter;  // set before the texture
    };
    const Draw draws[] = {
        {texture, D3DTEXF_POINT}, {other, D3DTEXF_LINEAR},   {texture, D3DTEXF_LINEAR},
        {other, D3DTEXF_POINT},   {nullptr, D3DTEXF_LINEAR}, {other, D3DTEXF_LINEAR},
    };
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 ? "first frame" : "second frame");
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1, 0);
        device->BeginScene();
        int quad = 0;
        for (const Draw& draw : draws) {
            device->SetTextureStageState(0, D3DTSS_MAGFILTER, draw.magFilter);
            device->SetTexture(0, draw.texture);
            if (draw.texture == nullptr) continue;
            DrawTexturedRect(static_cast<float>(quad) * 40.0f, 0, static_cast<float>(quad) * 40.0f + 40, 40,
                             0xFFFFFFFF);
            ++quad;
        }
        device->EndScene();
        device->SetTexture(0, nullptr);
        Picture picture = PresentAndRead();
        ASSERT_GE(picture.width, 200);
        int drawn = 0;
        for (const Draw& draw : draws) {
            if (draw.texture == nullptr) continue;
            // Right of the quad's middle: white with POINT, between the columns with LINEAR.
            const DWORD rgb = picture.Rgb(drawn * 40 + 20, 20);
            if (draw.magFilter == D3DTEXF_POINT) {
                EXPECT_EQ(rgb, 0xFFFFFFu) << "draw " << drawn;
            } else {
                EXPECT_TRUE(Near(rgb, 0x7F7F7F, 40) && rgb != 0xFFFFFFu)
                    << "draw " << drawn << " " << std::hex << rgb;
            }
            ++drawn;
        }
    }
    EXPECT_EQ(other->Release(), 0u);
}

}  // namespace
