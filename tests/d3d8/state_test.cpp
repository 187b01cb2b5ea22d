// States as Direct3D 8 keeps them: the defaults of a new device, and Get* returning what Set*
// stored, so that the utility library can save and restore around its drawing.
#include <cstring>

#include "gl_device_fixture.h"

namespace {

// Checks a small windowed device's state calls by their return codes and by reading values back,
// without looking at any picture. SetUp creates the device for each test, so a test starts from
// fresh defaults, and the depth buffer test replaces that device with one of its own. The tests
// cover the starting values, the round trip from Set to Get, the refusal of arguments out of
// range, the references that Get calls add, and the order that scenes and draws must follow.
class StateTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        // The base SetUp can skip or fail without leaving this function, so the check is needed
        // before a device is created on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        CreateSmallWindowedDevice();
    }

    DWORD RenderState(D3DRENDERSTATETYPE state) {
        // A marker that no expected value equals: a Get call that succeeds without writing is
        // caught.
        DWORD value = 0xDEADBEEF;
        EXPECT_EQ(device->GetRenderState(state, &value), D3D_OK);
        return value;
    }
};

TEST_F(StateTest, NewDeviceHasDirect3D8Defaults) {
    struct Case {
        D3DRENDERSTATETYPE state;
        DWORD value;
    };
    const Case renderCases[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},  // an automatic depth buffer exists
        {D3DRS_FILLMODE, D3DFILL_SOLID},  {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRS_ZWRITEENABLE, TRUE},       {D3DRS_ALPHATESTENABLE, FALSE},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},   {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_CULLMODE, D3DCULL_CCW},    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS}, {D3DRS_ALPHABLENDENABLE, FALSE},
        {D3DRS_LIGHTING, TRUE},           {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
        {D3DRS_COLORWRITEENABLE, 0x0F},   {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    };
    // EXPECT rather than ASSERT, so one run reports every wrong default, each named by its state
    // number.
    for (const Case& c : renderCases) EXPECT_EQ(RenderState(c.state), c.value) << "render state " << c.state;

    struct StageCase {
        DWORD stage;
        D3DTEXTURESTAGESTATETYPE type;
        DWORD value;
    };
    // Stage 0 starts out modulating while stage 1 is disabled, and the texture coordinate index
    // defaults to the stage's own number, hence 1 for stage 1.
    const StageCase stageCases[] = {
        {0, D3DTSS_COLOROP, D3DTOP_MODULATE},   {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {0, D3DTSS_COLORARG2, D3DTA_CURRENT},   {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},   {0, D3DTSS_MINFILTER, D3DTEXF_POINT},
        {0, D3DTSS_MAGFILTER, D3DTEXF_POINT},   {0, D3DTSS_MIPFILTER, D3DTEXF_NONE},
        {0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP}, {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
        {1, D3DTSS_TEXCOORDINDEX, 1},
    };
    for (const StageCase& c : stageCases) {
        DWORD value = 0xDEADBEEF;
        EXPECT_EQ(device->GetTextureStageState(c.stage, c.type, &value), D3D_OK);
        EXPECT_EQ(value, c.value) << "stage " << c.stage << " state " << c.type;
    }

    for (D3DTRANSFORMSTATETYPE type : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION}) {
        D3DMATRIX matrix;
        // Filled with a pattern that is neither 0 nor 1 as a float, so any element GetTransform
        // leaves unwritten fails the identity check.
        std::memset(&matrix, 0x55, sizeof matrix);
        ASSERT_EQ(device->GetTransform(type, &matrix), D3D_OK);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                EXPECT_EQ(matrix.m[row][column], row == column ? 1.0f : 0.0f) << "transform " << type;
            }
        }
    }
    // A non-null start value that is never dereferenced; GetTexture has to replace it with null
    // for an empty stage.
    IDirect3DBaseTexture8* texture = reinterpret_cast<IDirect3DBaseTexture8*>(0xdeadbeef);
    EXPECT_EQ(device->GetTexture(0, &texture), D3D_OK);
    EXPECT_EQ(texture, nullptr);
}

TEST_F(StateTest, DeviceWithoutDepthBufferStartsWithDepthTestOff) {
    // The device from SetUp has a depth buffer, so it is released and another is made for the same
    // window.
    ReleaseDevice();
    D3DPRESENT_PARAMETERS parameters = Windowed(window, 320, 240);
    parameters.EnableAutoDepthStencil = FALSE;
    ASSERT_EQ(CreateDevice(parameters), D3D_OK);
    // The default depends on how the device was created: with an automatic depth buffer the test
    // above expects D3DZB_TRUE.
    EXPECT_EQ(RenderState(D3DRS_ZENABLE), static_cast<DWORD>(D3DZB_FALSE));
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1, 0), D3DERR_INVALIDCALL)
        << "no depth buffer to clear";
    // The same device still clears its colour target, so the refusal above comes from the depth
    // flag alone.
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0), D3D_OK);
}

TEST_F(StateTest, GetReturnsWhatSetStored) {
    // Where the defaults test lists a state too, the value here differs from that default, so a
    // Set call that stores nothing is noticed.
    const struct {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } renderCases[] = {
        {D3DRS_CULLMODE, D3DCULL_NONE},
        {D3DRS_ZENABLE, D3DZB_FALSE},
        {D3DRS_ZFUNC, D3DCMP_LESS},
        {D3DRS_FILLMODE, D3DFILL_WIREFRAME},
        {D3DRS_LIGHTING, FALSE},
        {D3DRS_ALPHABLENDENABLE, TRUE},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_ALPHAREF, 0x42},
        {D3DRS_FOGENABLE, TRUE},  // stored though not drawn
    };
    for (const auto& c : renderCases) {
        ASSERT_EQ(device->SetRenderState(c.state, c.value), D3D_OK);
        EXPECT_EQ(RenderState(c.state), c.value) << "render state " << c.state;
    }
    // A number beyond the render states must be refused, not stored.
    EXPECT_EQ(device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(4096), 1), D3DERR_INVALIDCALL);

    // All three are set before any is read, so a value written over another stage's or another
    // type's entry would show.
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR), D3D_OK);
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2), D3D_OK);
    ASSERT_EQ(device->SetTextureStageState(3, D3DTSS_ALPHAOP, D3DTOP_MODULATE), D3D_OK);
    DWORD value = 0;
    EXPECT_EQ(device->GetTextureStageState(0, D3DTSS_MINFILTER, &value), D3D_OK);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_LINEAR));
    EXPECT_EQ(device->GetTextureStageState(0, D3DTSS_COLOROP, &value), D3D_OK);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_SELECTARG2));
    EXPECT_EQ(device->GetTextureStageState(3, D3DTSS_ALPHAOP, &value), D3D_OK);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_MODULATE));
    // Stages run from 0 to 7, which makes 8 the first one out of range.
    EXPECT_EQ(device->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_MODULATE), D3DERR_INVALIDCALL);

    D3DMATRIX matrix = {};
    // Every element gets its own value, for example i = 6 puts 6.5 in row 1, column 2, so swapped
    // rows and columns or a partial copy fail the comparison.
    for (int i = 0; i < 16; ++i) matrix.m[i / 4][i % 4] = static_cast<float>(i) + 0.5f;
    for (D3DTRANSFORMSTATETYPE type : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION}) {
        ASSERT_EQ(device->SetTransform(type, &matrix), D3D_OK);
        D3DMATRIX back = {};
        ASSERT_EQ(device->GetTransform(type, &back), D3D_OK);
        EXPECT_EQ(std::memcmp(&back, &matrix, sizeof matrix), 0) << "transform " << type;
        // Each transform gets a different matrix: the first element is 0.5 for world, 1.5 for view
        // and 2.5 for projection. An answer left over from the previous type would not match.
        matrix.m[0][0] += 1;
    }

    const D3DVIEWPORT8 viewport = {10, 20, 100, 50, 0.25f, 0.75f};
    ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
    D3DVIEWPORT8 backViewport = {};
    ASSERT_EQ(device->GetViewport(&backViewport), D3D_OK);
    EXPECT_EQ(std::memcmp(&backViewport, &viewport, sizeof viewport), 0);
    // The right edge would lie at 300 + 100 = 400.
    const D3DVIEWPORT8 outside = {300, 0, 100, 50, 0, 1};
    EXPECT_EQ(device->SetViewport(&outside), D3DERR_INVALIDCALL) << "beyond the back buffer";

    // In Direct3D 8 a vertex format code takes the place of a shader handle here, and
    // GetVertexShader must return the same code.
    ASSERT_EQ(device->SetVertexShader(D3DFVF_XYZ | D3DFVF_TEX1), D3D_OK);
    DWORD shader = 0;
    EXPECT_EQ(device->GetVertexShader(&shader), D3D_OK);
    EXPECT_EQ(shader, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_TEX1));

    IDirect3DVertexBuffer8* buffer = nullptr;
    // A position of 12 bytes and one pair of texture coordinates of 8 make the stride of 20, so
    // the 200 bytes hold ten vertices.
    ASSERT_EQ(device->CreateVertexBuffer(200, 0, D3DFVF_XYZ | D3DFVF_TEX1, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    ASSERT_EQ(device->SetStreamSource(0, buffer, 20), D3D_OK);
    IDirect3DVertexBuffer8* backBuffer = nullptr;
    UINT stride = 0;
    ASSERT_EQ(device->GetStreamSource(0, &backBuffer, &stride), D3D_OK);
    EXPECT_EQ(backBuffer, buffer);
    EXPECT_EQ(stride, 20u);
    // Creation gave one reference and GetStreamSource a second, so releasing the latter leaves 1.
    // Had SetStreamSource counted as well, 2 would remain.
    EXPECT_EQ(backBuffer->Release(), 1u) << "GetStreamSource adds a reference, SetStreamSource does not";

    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
    ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
    IDirect3DBaseTexture8* backTexture = nullptr;
    ASSERT_EQ(device->GetTexture(0, &backTexture), D3D_OK);
    EXPECT_EQ(backTexture, texture);
    EXPECT_EQ(backTexture->Release(), 1u) << "GetTexture adds a reference, SetTexture does not";

    // Both are unbound while the test still owns them, so the device is not left with pointers to
    // released objects.
    ASSERT_EQ(device->SetStreamSource(0, nullptr, 0), D3D_OK);
    ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(texture->Release(), 0u);
}

// Drawing needs BeginScene, and the scene brackets do not nest.
TEST_F(StateTest, DrawingOutsideTheSceneAndUnbalancedScenesAreRefused) {
    // All vertices are zero, so the quad covers no pixels; only the return codes matter in this
    // test.
    const ScreenVertex quad[4] = {};
    device->SetVertexShader(kScreenFvf);
    // The identical call succeeds once a scene is open, which leaves the missing BeginScene as the
    // only reason for this refusal.
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    // The refused second Begin leaves the open scene as it was: the draw after it works, and a
    // single EndScene closes it.
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL) << "no stream source";
    // A draw of zero primitives is an invalid call, not an empty success.
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 0, quad, sizeof quad[0]), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), D3D_OK);
}

}  // namespace
