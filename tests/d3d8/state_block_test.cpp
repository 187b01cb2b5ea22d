// Recorded state blocks as Direct3D 8 has them: what recording, capturing, applying and deleting
// do to the device's states and to the references of what a block holds. The same tests run on
// the OpenGL device and, in the Windows build, on the system's own Direct3D 8.
#include <span>

#include "window_device.h"

namespace {

using test_support::ReferenceCount;

// Drives the recorded state block calls of a Direct3D 8 device and reads the outcome back through
// its Get calls. Tests obtain a token by running Set calls between BeginStateBlock and
// EndStateBlock, then move the device's states away from the recorded ones and check which values
// ApplyStateBlock brings back. CaptureStateBlock refills a block from the device's present states,
// and DeleteStateBlock ends the token's use. The device's states carry over from step to step
// within a test, so the order of the Set calls decides what each expectation proves.
constexpr DWORD untouched = 0xDEADBEEF;

// The Get helpers expect success themselves, so a test can compare a state in a single expression.
// Record and the helpers use EXPECT because GoogleTest's ASSERT macros cannot stand in a function
// that returns a value.
class StateBlockTest : public test_support::WindowDeviceTest {
protected:
    DWORD RenderState(D3DRENDERSTATETYPE state) {
        // A Get call that reports success but writes nothing leaves this marker, which then fails
        // the caller's comparison; starting from 0 could pass for FALSE.
        DWORD value = untouched;
        EXPECT_EQ(device->GetRenderState(state, &value), D3D_OK);
        return value;
    }
    DWORD StageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type) {
        DWORD value = untouched;
        EXPECT_EQ(device->GetTextureStageState(stage, type, &value), D3D_OK);
        return value;
    }
    IDirect3DBaseTexture8* Texture(DWORD stage) {
        IDirect3DBaseTexture8* texture = nullptr;
        EXPECT_EQ(device->GetTexture(stage, &texture), D3D_OK);
        // GetTexture adds a reference. It is dropped at once so the helper leaves the counts as
        // they were, which makes the returned pointer good for comparison only, not for keeping.
        if (texture != nullptr) texture->Release();
        return texture;
    }
    // Records what `calls` sets; the token, 0 where recording failed.
    template <typename Calls>
    DWORD Record(Calls calls) {
        DWORD token = 0;
        EXPECT_EQ(device->BeginStateBlock(), D3D_OK);
        // Whatever the callback does runs while the device is recording, so Set calls in it go to
        // the block, while Get calls still answer from the device.
        calls();
        EXPECT_EQ(device->EndStateBlock(&token), D3D_OK);
        EXPECT_NE(token, 0u);
        return token;
    }
    DWORD RecordBlend(DWORD enable) {
        return Record([&] { device->SetRenderState(D3DRS_ALPHABLENDENABLE, enable); });
    }
};

TEST_F(StateBlockTest, RecordingStoresTheSetCallsWithoutSettingThem) {
    const DWORD token = Record([&] {
        EXPECT_EQ(device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        EXPECT_EQ(device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW), D3D_OK);  // the last one counts
        EXPECT_EQ(device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD), D3D_OK);
        EXPECT_EQ(device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE), D3D_OK);
        D3DVIEWPORT8 viewport = {10, 20, 100, 50, 0.25f, 0.75f};
        EXPECT_EQ(device->SetViewport(&viewport), D3D_OK);
        D3DMATRIX world = {};
        // Twice the identity, so that _11 reading 2 after Apply cannot be mistaken for a default
        // matrix's 1.
        world._11 = world._22 = world._33 = world._44 = 2.0f;
        EXPECT_EQ(device->SetTransform(D3DTS_WORLD, &world), D3D_OK);
        // Get calls answer the device's own states meanwhile.
        EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
    });
    // Once recording has ended, the states must still be those of a new device: the recorded cull
    // mode, stage operation, vertex format and viewport show up only after Apply.
    EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
    EXPECT_EQ(StageState(1, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_DISABLE));
    DWORD shader = untouched;
    EXPECT_EQ(device->GetVertexShader(&shader), D3D_OK);
    EXPECT_EQ(shader, 0u);
    D3DVIEWPORT8 viewport = {};
    EXPECT_EQ(device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, 320u);

    // The value differs from the default LESSEQUAL, so an Apply that reset states outside the
    // block would be noticed.
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);  // not in the block: Apply leaves it
    ASSERT_EQ(device->ApplyStateBlock(token), D3D_OK);
    EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CW));
    EXPECT_EQ(StageState(1, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_ADD));
    EXPECT_EQ(RenderState(D3DRS_ZFUNC), static_cast<DWORD>(D3DCMP_ALWAYS));
    EXPECT_EQ(device->GetVertexShader(&shader), D3D_OK);
    EXPECT_EQ(shader, static_cast<DWORD>(D3DFVF_XYZRHW | D3DFVF_DIFFUSE));
    EXPECT_EQ(device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.X, 10u);
    EXPECT_EQ(viewport.Height, 50u);
    EXPECT_EQ(viewport.MaxZ, 0.75f);
    D3DMATRIX world = {};
    EXPECT_EQ(device->GetTransform(D3DTS_WORLD, &world), D3D_OK);
    EXPECT_EQ(world._11, 2.0f);
    EXPECT_EQ(device->DeleteStateBlock(token), D3D_OK);
}

// Three source blend values tell the outcomes apart: ONE is recorded, SRCALPHA is captured and
// ZERO is set last. After Apply, ONE would mean the capture did not refresh the block and ZERO
// that Apply did nothing; SRCALPHA is right. The minification filter follows the same path.
TEST_F(StateBlockTest, CaptureRefreshesOnlyTheRecordedStates) {
    const DWORD token = Record([&] {
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    });
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    ASSERT_EQ(device->CaptureStateBlock(token), D3D_OK);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    // Neither recorded nor added by the capture, so Apply must leave this value standing.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTCOLOR);
    ASSERT_EQ(device->ApplyStateBlock(token), D3D_OK);
    EXPECT_EQ(RenderState(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(StageState(0, D3DTSS_MINFILTER), static_cast<DWORD>(D3DTEXF_LINEAR));
    EXPECT_EQ(RenderState(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_DESTCOLOR));
    EXPECT_EQ(device->DeleteStateBlock(token), D3D_OK);
}

TEST_F(StateBlockTest, CallsOutOfOrderAreInvalidAndChangeNothing) {
    DWORD token = untouched;
    EXPECT_EQ(device->EndStateBlock(&token), D3DERR_INVALIDCALL) << "End without Begin";
    // A refused EndStateBlock must leave the caller's variable alone.
    EXPECT_EQ(token, untouched);
    // This block is deleted before the live one is recorded, so its token is free and the device
    // may hand out the same number again.
    const DWORD deleted = RecordBlend(TRUE);
    ASSERT_EQ(device->DeleteStateBlock(deleted), D3D_OK);
    const DWORD live = RecordBlend(TRUE);
    // Token 0 is no block: applying it does nothing and succeeds.
    struct Case {
        DWORD token;
        HRESULT apply;
    };
    // When the numbers are equal, the loop takes only the first two cases: the third would then
    // name the live block, and applying that would succeed and turn blending on.
    const Case cases[] = {{0, D3D_OK}, {0x7FFF, D3DERR_INVALIDCALL}, {deleted, D3DERR_INVALIDCALL}};
    // A deleted block's token may come back for the next block, as Direct3D's handles do.
    for (const Case& c : std::span<const Case>(cases).first(deleted == live ? 2 : 3)) {
        EXPECT_EQ(device->ApplyStateBlock(c.token), c.apply) << c.token;
        EXPECT_EQ(device->CaptureStateBlock(c.token), D3DERR_INVALIDCALL) << c.token;
        EXPECT_EQ(device->DeleteStateBlock(c.token), D3DERR_INVALIDCALL) << c.token;
    }
    // Both recorded blocks hold TRUE, so FALSE here shows that neither recording nor the calls in
    // the loop reached the device.
    EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));

    ASSERT_EQ(device->BeginStateBlock(), D3D_OK);
    EXPECT_EQ(device->BeginStateBlock(), D3DERR_INVALIDCALL) << "Begin while recording";
    EXPECT_EQ(device->ApplyStateBlock(live), D3DERR_INVALIDCALL) << "Apply while recording";
    EXPECT_EQ(device->CaptureStateBlock(live), D3DERR_INVALIDCALL) << "Capture while recording";
    // Recorded after the refused Begin, Apply and Capture, to show that none of them ended the
    // recording.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // The first recording goes on: its block holds what was set since the first Begin.
    DWORD second = 0;
    ASSERT_EQ(device->EndStateBlock(&second), D3D_OK);
    EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
    // Blending goes on with the first block and off with the second. Without the TRUE in between,
    // the FALSE from the second block could not be told from a block that holds nothing.
    ASSERT_EQ(device->ApplyStateBlock(live), D3D_OK);
    EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(TRUE));
    ASSERT_EQ(device->ApplyStateBlock(second), D3D_OK);
    EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(device->DeleteStateBlock(live), D3D_OK);
    EXPECT_EQ(device->DeleteStateBlock(second), D3D_OK);
    // No block is recorded between the two deletions, so the token cannot have been given out
    // again.
    EXPECT_EQ(device->DeleteStateBlock(second), D3DERR_INVALIDCALL) << "deleted twice";
}

TEST_F(StateBlockTest, ClearAndDrawsWhileRecordingDrawWithTheDevicesStates) {
    struct Vertex {
        float x, y, z, rhw;
        DWORD color;
    };
    IDirect3DVertexBuffer8* buffer = nullptr;
    // Room for three vertices of 20 bytes each. The buffer is only bound, never filled: the
    // triangle below is drawn from the caller's memory.
    ASSERT_EQ(device->CreateVertexBuffer(3 * sizeof(Vertex), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &buffer),
              D3D_OK);
    // Set before recording begins, so that the device itself has the vertex format the draw needs.
    device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device->SetStreamSource(0, buffer, sizeof(Vertex));
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->BeginStateBlock(), D3D_OK);
    // The only Set call made while recording, and therefore all the block may contain, even though
    // a clear and a draw follow before it ends.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    const Vertex triangle[] = {
        {0, 0, 0, 1, 0xFFFFFFFF}, {10, 0, 0, 1, 0xFFFFFFFF}, {0, 10, 0, 1, 0xFFFFFFFF}};
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(Vertex)), D3D_OK);
    DWORD token = 0;
    ASSERT_EQ(device->EndStateBlock(&token), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    // The draw left the device with no stream source, as a DrawPrimitiveUP does, and the block
    // holds only the lighting: applying it leaves the stream source set since.
    IDirect3DVertexBuffer8* stream = buffer;
    UINT stride = 1;
    EXPECT_EQ(device->GetStreamSource(0, &stream, &stride), D3D_OK);
    EXPECT_EQ(stream, nullptr);
    // Bound again after recording. If the draw's reset of the stream source had slipped into the
    // block, Apply would unbind the buffer here.
    device->SetStreamSource(0, buffer, sizeof(Vertex));
    ASSERT_EQ(device->ApplyStateBlock(token), D3D_OK);
    EXPECT_EQ(RenderState(D3DRS_LIGHTING), static_cast<DWORD>(FALSE));
    ASSERT_EQ(device->GetStreamSource(0, &stream, &stride), D3D_OK);
    EXPECT_EQ(stream, buffer);
    if (stream != nullptr) stream->Release();
    device->SetStreamSource(0, nullptr, 0);
    EXPECT_EQ(device->DeleteStateBlock(token), D3D_OK);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(StateBlockTest, ABlockHoldsItsTextureAndBufferWithoutCountingThem) {
    IDirect3DTexture8* texture = nullptr;
    IDirect3DTexture8* other = nullptr;
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &other), D3D_OK);
    ASSERT_EQ(device->CreateVertexBuffer(3 * 20, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &buffer), D3D_OK);
    // Taken after the resources exist, so references they may hold on the device are already in
    // the figure and only the block's effect is compared.
    const ULONG deviceCount = ReferenceCount(device);

    const DWORD token = Record([&] {
        device->SetTexture(0, texture);
        device->SetStreamSource(0, buffer, 20);
    });
    // The one reference is the creator's; a block that counted what it holds would make it 2.
    EXPECT_EQ(ReferenceCount(texture), 1u);
    EXPECT_EQ(ReferenceCount(buffer), 1u);
    EXPECT_EQ(Texture(0), nullptr);
    ASSERT_EQ(device->ApplyStateBlock(token), D3D_OK);
    EXPECT_EQ(Texture(0), texture);
    IDirect3DVertexBuffer8* stream = nullptr;
    UINT stride = 0;
    ASSERT_EQ(device->GetStreamSource(0, &stream, &stride), D3D_OK);
    EXPECT_EQ(stream, buffer);
    EXPECT_EQ(stride, 20u);
    if (stream != nullptr) stream->Release();

    // A capture takes what the device has now in place of what the block held.
    device->SetTexture(0, other);
    // Clearing the stream before the capture makes null the captured value. A block that kept its
    // old entry would bind the buffer again on Apply.
    device->SetStreamSource(0, nullptr, 0);
    ASSERT_EQ(device->CaptureStateBlock(token), D3D_OK);
    // Moves the device away from the captured texture, so that finding the other one afterwards is
    // Apply's doing.
    device->SetTexture(0, texture);
    ASSERT_EQ(device->ApplyStateBlock(token), D3D_OK);
    EXPECT_EQ(Texture(0), other);
    ASSERT_EQ(device->GetStreamSource(0, &stream, &stride), D3D_OK);
    EXPECT_EQ(stream, nullptr);

    EXPECT_EQ(ReferenceCount(texture), 1u);
    EXPECT_EQ(ReferenceCount(other), 1u);
    EXPECT_EQ(ReferenceCount(buffer), 1u);
    EXPECT_EQ(ReferenceCount(device), deviceCount);
    // The other texture is still bound after Apply. It is unbound, and the block deleted, before
    // the final releases take the resources away.
    device->SetTexture(0, nullptr);
    EXPECT_EQ(device->DeleteStateBlock(token), D3D_OK);
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(other->Release(), 0u);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(StateBlockTest, BlocksLeftUndeletedGoWithTheDevice) {
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    // The token is dropped on purpose: nothing deletes this block before the device goes.
    Record([&] { device->SetTexture(0, texture); });
    // The count reaches 0 although the block still names the texture, so the device must later
    // discard the block without relying on a reference of its own.
    EXPECT_EQ(texture->Release(), 0u);
    // One block more is still being recorded when the device goes.
    ASSERT_EQ(device->BeginStateBlock(), D3D_OK);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // TearDown expects the device's last reference to go.
}

}  // namespace
