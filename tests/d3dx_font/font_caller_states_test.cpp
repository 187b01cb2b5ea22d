// The font on a real device (the OpenGL device here, Wine's Direct3D 8 in the Windows build): what
// the caller reads back after End is exactly what it had set before Begin, the references of what
// it had set are unchanged, and the font's own states hold between Begin and End.
#include <d3dx8.h>

#include "device_snapshot.h"
#include "test_font.h"
#include "window_device.h"

namespace {

using test_support::ReferenceCount;
using test_support::Snapshot;

// Runs each test with a texture and a vertex buffer of its own, so that reference counts can show
// whether the font kept hold of anything. SetSceneStates plays the caller, and a snapshot taken
// before the font starts is compared with one taken after it has finished.
class FontCallerStatesTest : public test_support::WindowDeviceTest {
protected:
    void SetUp() override {
        WindowDeviceTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before the device is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &sceneTexture),
                  D3D_OK);
        ASSERT_EQ(
            device->CreateVertexBuffer(20 * 64, D3DUSAGE_WRITEONLY, 0x102, D3DPOOL_MANAGED, &sceneBuffer),
            D3D_OK);
        // Counted after the texture and buffer exist and before the font does, so a later
        // difference can come only from the font.
        deviceReferences = ReferenceCount(device);
        gdiFont = test_support::CreateOverlayFont();
        ASSERT_NE(gdiFont, nullptr);
        ASSERT_EQ(D3DXCreateFont(device, gdiFont, &font), D3D_OK);
    }

    void TearDown() override {
        if (font != nullptr) {
            // The font is released while the scene's texture and buffer still exist, since the
            // count it is compared with was taken with both alive.
            EXPECT_EQ(font->Release(), 0u);
            EXPECT_EQ(ReferenceCount(device), deviceReferences) << "the font kept a device reference";
        }
        if (gdiFont != nullptr) DeleteObject(gdiFont);
        if (device != nullptr) {
            // Unbinds both before their last references go, so the device is not left with a
            // released object set.
            device->SetTexture(0, nullptr);
            device->SetStreamSource(0, nullptr, 0);
        }
        if (sceneTexture != nullptr) {
            EXPECT_EQ(sceneTexture->Release(), 0u);
        }
        if (sceneBuffer != nullptr) {
            EXPECT_EQ(sceneBuffer->Release(), 0u);
        }
        WindowDeviceTest::TearDown();
    }

    // The scene's states where the frame begins the font: the sphere in wireframe with depth,
    // culling, lighting, its linear mipmapped texture and its vertex buffer, and stage 1 in use.
    void SetSceneStates(DWORD fillMode) {
        // Fill mode and depth differ from the solid fill and disabled depth the font is expected
        // to set, so a state that End failed to restore shows up in the snapshot.
        device->SetRenderState(D3DRS_FILLMODE, fillMode);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_MIRROR);
        device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 1);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
        device->SetTexture(0, sceneTexture);
        device->SetStreamSource(0, sceneBuffer, 20);
        // The format the buffer was created with, not the font's, so Begin has to replace it and
        // End has to put it back.
        device->SetVertexShader(0x102);
    }

    void DrawText() {
        RECT rect = {0, 0, 320, 240};
        // DrawTextA returns the height of the text and 0 on an error, so a refused draw fails
        // here.
        EXPECT_GT(font->DrawTextA("25 fps", -1, &rect, 0, 0xFFFFFFFF), 0);
    }

    HFONT gdiFont = nullptr;
    ID3DXFont* font = nullptr;
    IDirect3DTexture8* sceneTexture = nullptr;
    IDirect3DVertexBuffer8* sceneBuffer = nullptr;
    ULONG deviceReferences = 0;
};

TEST_F(FontCallerStatesTest, EndGivesBackEveryStateTheCallerHad) {
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    // Twice, the caller's states changed between: each Begin saves them afresh.
    for (DWORD fillMode : {D3DFILL_WIREFRAME, D3DFILL_POINT}) {
        SetSceneStates(fillMode);
        // Has to come after SetSceneStates and before Begin, because Begin already changes the
        // states.
        const test_support::DeviceSnapshot before = Snapshot(device);
        ASSERT_EQ(font->Begin(), D3D_OK);
        DWORD value = 0;
        device->GetRenderState(D3DRS_FILLMODE, &value);
        EXPECT_EQ(value, static_cast<DWORD>(D3DFILL_SOLID));
        device->GetRenderState(D3DRS_ZENABLE, &value);
        EXPECT_EQ(value, static_cast<DWORD>(D3DZB_FALSE));
        device->GetTextureStageState(0, D3DTSS_COLORARG2, &value);
        EXPECT_EQ(value, static_cast<DWORD>(D3DTA_DIFFUSE));
        device->GetVertexShader(&value);
        EXPECT_EQ(value, static_cast<DWORD>(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1));
        IDirect3DBaseTexture8* glyphs = nullptr;
        device->GetTexture(0, &glyphs);
        EXPECT_NE(glyphs, nullptr);
        EXPECT_NE(glyphs, sceneTexture);
        // GetTexture added a reference; without this Release the glyph texture would outlive the
        // font.
        if (glyphs != nullptr) glyphs->Release();
        // Two draws share one Begin, so drawing must neither close the bracket nor replace the
        // states saved for End.
        DrawText();
        DrawText();
        ASSERT_EQ(font->End(), D3D_OK);
        EXPECT_TRUE(Snapshot(device) == before) << "fill mode " << fillMode;
        // Only the test's own reference is counted, even with the texture set on the device; one
        // taken while saving and not given back would make it 2.
        EXPECT_EQ(ReferenceCount(sceneTexture), 1u);
        EXPECT_EQ(ReferenceCount(sceneBuffer), 1u);
    }
    // DrawTextA outside Begin brackets itself the same way.
    const test_support::DeviceSnapshot before = Snapshot(device);
    // The scene's states from the last pass, with D3DFILL_POINT, are still set here.
    DrawText();
    EXPECT_TRUE(Snapshot(device) == before);
    EXPECT_EQ(device->EndScene(), D3D_OK);
}

// Leaves Begin without End in two ways, through OnLostDevice and through the last Release, and
// expects both to restore the same snapshot.
TEST_F(FontCallerStatesTest, LosingTheDeviceOrTheFontInsideBeginGivesTheStatesBack) {
    SetSceneStates(D3DFILL_WIREFRAME);
    const test_support::DeviceSnapshot before = Snapshot(device);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(font->Begin(), D3D_OK);
    DrawText();
    EXPECT_EQ(font->OnLostDevice(), D3D_OK);
    EXPECT_TRUE(Snapshot(device) == before);
    // Makes the font usable again after OnLostDevice, so it has to come before the second Begin.
    EXPECT_EQ(font->OnResetDevice(), D3D_OK);
    ASSERT_EQ(font->Begin(), D3D_OK);
    DrawText();
    EXPECT_EQ(font->Release(), 0u);
    // Keeps TearDown from releasing the font again. That also skips its check of the device's
    // references, so the test makes that check itself at the end.
    font = nullptr;
    EXPECT_TRUE(Snapshot(device) == before);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(ReferenceCount(device), deviceReferences);
}

}  // namespace
