// Begin and End: the font draws with its own states and gives the caller's back exactly.
#include "device_snapshot.h"
#include "fake_font_fixture.h"

namespace {

using test_support::DeviceSnapshot;
using test_support::Snapshot;

// Checks that the font swaps in its own device states for drawing and then hands back the
// caller's. Tests create the font, give the device clashing states with SetUpScene, take a
// snapshot, use the font and compare a new snapshot with the old one. ExpectFontStates reads the
// live device, so it holds only while a Begin is open, whereas ExpectDrawnWithFontStates reads the
// last recorded draw and also works after the states are restored. The state readers preload a
// marker value, so a getter that writes nothing is not mistaken for a state of zero.
DWORD RenderState(IDirect3DDevice8* device, D3DRENDERSTATETYPE state) {
    DWORD value = 0xDEADBEEF;
    device->GetRenderState(state, &value);
    return value;
}

// Reads stage 0, the one stage the scene and these checks use.
DWORD StageState(IDirect3DDevice8* device, D3DTEXTURESTAGESTATETYPE type) {
    DWORD value = 0xDEADBEEF;
    device->GetTextureStageState(0, type, &value);
    return value;
}

// Owns the scene's texture and vertex buffer. SetUpScene is not part of the automatic setup; each
// test calls it before taking its snapshot.
class FontStateTest : public FakeFontTest {
protected:
    // The scene's states at the point the frame begins the font: the sphere in wireframe, with
    // depth, culling, lighting, its texture (linear, mipmapped) and its vertex buffer.
    void SetUpScene() {
        // Zero levels asks for the full mipmap chain, which gives the linear mip filter below
        // something to work on.
        ASSERT_EQ(device->CreateTexture(64, 64, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &sceneTexture),
                  D3D_OK);
        // Room for 64 vertices of 20 bytes: format 0x102 is a position of three floats (12 bytes)
        // and one texture coordinate pair (8 bytes). The stream stride and vertex shader below
        // must agree with it.
        ASSERT_EQ(
            device->CreateVertexBuffer(20 * 64, D3DUSAGE_WRITEONLY, 0x102, D3DPOOL_MANAGED, &sceneBuffer),
            D3D_OK);
        // The values from here on differ from those ExpectFontStates wants, such as wireframe
        // against solid and depth on against off. A state the font forgot to set or to restore
        // therefore shows up.
        device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTexture(0, sceneTexture);
        device->SetStreamSource(0, sceneBuffer, 20);
        device->SetVertexShader(0x102);
    }

    void TearDown() override {
        // Null when a test released the texture itself or never built the scene; the check
        // prevents a second release.
        if (sceneTexture) sceneTexture->Release();
        if (sceneBuffer) sceneBuffer->Release();
        FakeFontTest::TearDown();
    }

    void ExpectFontStates() {
        EXPECT_EQ(RenderState(device, D3DRS_FILLMODE), static_cast<DWORD>(D3DFILL_SOLID));
        EXPECT_EQ(RenderState(device, D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(TRUE));
        // With the next line this is ordinary alpha blending: source times alpha plus target times
        // one minus alpha, so a pixel of zero alpha leaves the scene as it was.
        EXPECT_EQ(RenderState(device, D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_SRCALPHA));
        EXPECT_EQ(RenderState(device, D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
        EXPECT_EQ(RenderState(device, D3DRS_ZENABLE), static_cast<DWORD>(D3DZB_FALSE));
        EXPECT_EQ(RenderState(device, D3DRS_ZWRITEENABLE), static_cast<DWORD>(FALSE));
        EXPECT_EQ(RenderState(device, D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
        EXPECT_EQ(RenderState(device, D3DRS_LIGHTING), static_cast<DWORD>(FALSE));
        // Texture times diffuse lets the text colour tint the glyph; white, as drawn here, leaves
        // the texture's colour unchanged. Alpha is multiplied the same way below.
        EXPECT_EQ(StageState(device, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_MODULATE));
        EXPECT_EQ(StageState(device, D3DTSS_COLORARG1), static_cast<DWORD>(D3DTA_TEXTURE));
        EXPECT_EQ(StageState(device, D3DTSS_COLORARG2), static_cast<DWORD>(D3DTA_DIFFUSE));
        EXPECT_EQ(StageState(device, D3DTSS_ALPHAOP), static_cast<DWORD>(D3DTOP_MODULATE));
        EXPECT_EQ(StageState(device, D3DTSS_ALPHAARG1), static_cast<DWORD>(D3DTA_TEXTURE));
        EXPECT_EQ(StageState(device, D3DTSS_ALPHAARG2), static_cast<DWORD>(D3DTA_DIFFUSE));
        // Sampling stays on the base level, where the scene had asked for mipmaps.
        EXPECT_EQ(StageState(device, D3DTSS_MIPFILTER), static_cast<DWORD>(D3DTEXF_NONE));
        DWORD minFilter = StageState(device, D3DTSS_MINFILTER);
        // Point and linear are both accepted, so the font may choose either filter.
        EXPECT_TRUE(minFilter == D3DTEXF_POINT || minFilter == D3DTEXF_LINEAR) << minFilter;
        DWORD magFilter = StageState(device, D3DTSS_MAGFILTER);
        EXPECT_TRUE(magFilter == D3DTEXF_POINT || magFilter == D3DTEXF_LINEAR) << magFilter;
    }

    void ExpectDrawnWithFontStates() {
        // Guards back() on an empty list. A fatal failure here leaves only this helper, not the
        // calling test.
        ASSERT_FALSE(fake::DrawsUP().empty());
        const fake::DrawUpCall& draw = fake::DrawsUP().back();
        EXPECT_NE(draw.texture, nullptr);
        // A draw that still had the scene's texture bound would pass the null check above.
        EXPECT_NE(draw.texture, sceneTexture);
        // XYZRHW positions are already in screen space, so the scene's transforms do not move the
        // text.
        EXPECT_EQ(draw.vertexShader, static_cast<DWORD>(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1));
    }

    IDirect3DTexture8* sceneTexture = nullptr;
    IDirect3DVertexBuffer8* sceneBuffer = nullptr;
};

TEST_F(FontStateTest, BeginSetsTheFontsStatesAndEndRestoresEveryOne) {
    CreateFont();
    SetUpScene();
    DeviceSnapshot before = Snapshot(device);
    // Read while the texture is bound, so the device's own hold on it is part of the baseline.
    ULONG textureReferences = fake::RefCount(sceneTexture);
    ULONG bufferReferences = fake::RefCount(sceneBuffer);

    device->BeginScene();
    ASSERT_EQ(font->Begin(), D3D_OK);
    ExpectFontStates();
    RECT rect = {0, 0, 800, 600};
    EXPECT_EQ(font->DrawTextA("59.94", -1, &rect, 0, 0xFFFFFFFF), 25);
    ExpectDrawnWithFontStates();
    rect.top = 60;
    EXPECT_EQ(font->DrawTextA("H - help", -1, &rect, 0, 0xFFFFFFFF), 25);
    // Still the font's states after two draws: DrawTextA inside an open Begin must not restore the
    // caller's early.
    ExpectFontStates();
    ASSERT_EQ(font->End(), D3D_OK);
    device->EndScene();

    EXPECT_TRUE(Snapshot(device) == before);
    EXPECT_EQ(fake::RefCount(sceneTexture), textureReferences) << "the reference GetTexture gave is released";
    EXPECT_EQ(fake::RefCount(sceneBuffer), bufferReferences)
        << "the reference GetStreamSource gave is released";
    // Each string goes out as one batch, however many glyphs it has.
    EXPECT_EQ(fake::CountCalls("DrawPrimitiveUP"), 2);
}

TEST_F(FontStateTest, DrawTextOutsideBeginBracketsItself) {
    CreateFont();
    SetUpScene();
    DeviceSnapshot before = Snapshot(device);
    EXPECT_EQ(Draw("59.94", RECT{0, 0, 800, 600}), 25);
    ExpectDrawnWithFontStates();
    EXPECT_TRUE(Snapshot(device) == before);

    // Also from a device at its defaults, with nothing bound.
    sceneTexture->Release();
    // Tells TearDown that this reference is already gone.
    sceneTexture = nullptr;
    // With no texture or stream bound, the font saves null pointers and has to put null back.
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, nullptr, 0);
    // The bindings have changed, so the earlier snapshot no longer describes what must return.
    before = Snapshot(device);
    Draw("59.94", RECT{0, 0, 800, 600});
    EXPECT_TRUE(Snapshot(device) == before);
}

TEST_F(FontStateTest, UnpairedBeginAndEndAreRefused) {
    CreateFont();
    SetUpScene();
    DeviceSnapshot before = Snapshot(device);
    EXPECT_EQ(font->End(), D3DERR_INVALIDCALL);
    ASSERT_EQ(font->Begin(), D3D_OK);
    // Refused while the first Begin stays open, which is why the End below still succeeds.
    EXPECT_EQ(font->Begin(), D3DERR_INVALIDCALL);
    ASSERT_EQ(font->End(), D3D_OK);
    EXPECT_TRUE(Snapshot(device) == before) << "a refused Begin must not save the font's own states";
}

TEST_F(FontStateTest, ReleasingTheFontInsideBeginPutsTheStatesBack) {
    CreateFont();
    SetUpScene();
    DeviceSnapshot before = Snapshot(device);
    ULONG textureReferences = fake::RefCount(sceneTexture);
    ASSERT_EQ(font->Begin(), D3D_OK);
    // The last reference goes without an End, so destruction has to restore the states itself.
    EXPECT_EQ(font->Release(), 0u);
    font = nullptr;
    EXPECT_TRUE(Snapshot(device) == before);
    // The reference taken to save the scene's texture must be dropped on this path as well.
    EXPECT_EQ(fake::RefCount(sceneTexture), textureReferences);
}

}  // namespace
