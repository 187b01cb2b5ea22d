// The recording fake's own contract, which the other tests rely on: failures on demand, object
// counts and misuse, resources with real memory, and Get* answering what Set* stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/d3d8/fake/recording_device.h"
#include "test_device.h"
#include "tests/d3d8/com_identity.h"

// Drives the fake Direct3D 8 device through its own interfaces, then asks the fake:: functions
// what they recorded, counted or stored. The device and the fake:: state belong together:
// failures, extra pitch, formats and the front-buffer picture are set through fake:: and change
// how later interface calls answer. Calls and misuse gather from the reset in SetUp on, so a test
// that compares the whole call list clears it first, and one that checks the error count must
// account for each misuse it caused earlier.
class FakeDevice : public ::testing::Test {
protected:
    // The reset comes before the device is opened, so object counts and errors start from nothing.
    // A failed assertion here keeps the test body from running, so the tests use both pointers
    // without checking them.
    void SetUp() override {
        fake::Reset();
        ASSERT_EQ(test_support::OpenDevice(window, {.width = 640, .height = 480, .depthFormat = D3DFMT_D16},
                                           &direct3d, &device, D3DCREATE_HARDWARE_VERTEXPROCESSING),
                  D3D_OK);
    }
    // The tests do not release direct3d, and most leave device alone too: the reset drops whatever
    // is still alive. It also works after a test has released the device itself or has already
    // called Reset.
    void TearDown() override { fake::Reset(); }

    // No window is created; this is just a non-null value to hand over as the handle.
    HWND window = reinterpret_cast<HWND>(0x1234);
    IDirect3D8* direct3d = nullptr;
    IDirect3DDevice8* device = nullptr;
};

TEST_F(FakeDevice, RecordsCallsAsText) {
    // Drops what SetUp recorded while opening the device, since the list below is compared whole.
    fake::ClearCalls();
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // The call is recorded like a valid one, and though it breaks two rules it adds a single
    // error.
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 80);  // outside a scene and without a stream: misuse
    device->Release();
    EXPECT_EQ(fake::Calls(),
              (std::vector<std::string>{"SetRenderState(D3DRS_CULLMODE,D3DCULL_NONE)",
                                        "Clear(0,null,D3DCLEAR_TARGET,0xff000000,1,0)",
                                        "DrawPrimitive(D3DPT_TRIANGLESTRIP,0,80)", "Release(device)"}));
    EXPECT_EQ(fake::Errors().size(), 1u);
    EXPECT_EQ(fake::DeviceCreations().size(), 0u);  // cleared with the calls
}

TEST_F(FakeDevice, WritesNumbersWithoutANameAsNumbersAndUnnamedFlagsInHex) {
    fake::ClearCalls();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHAREF, 8);                         // a state whose value is a number
    // With no name for the state, both the state and its value are written as decimal numbers.
    device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(1000), 5);  // no such state
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    // Zero flags are written as a plain 0, while a zero colour keeps its eight hex digits.
    device->Clear(0, nullptr, 0, 0, 1.0f, 0);
    IDirect3DVertexBuffer8* buffer = nullptr;
    // The named bits come first and the one left over follows as 0x1000. The address for the new
    // buffer is not part of the recorded text.
    ASSERT_EQ(device->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | 0x1000,
                                         D3DPOOL_MANAGED, &buffer),
              D3D_OK);
    buffer->Release();
    EXPECT_EQ(
        fake::Calls(),
        (std::vector<std::string>{
            "SetRenderState(D3DRS_LIGHTING,FALSE)",
            "SetRenderState(D3DRS_ALPHAREF,8)",
            "SetRenderState(1000,5)",
            "SetTextureStageState(0,D3DTSS_ADDRESSU,D3DTADDRESS_CLAMP)",
            "Clear(0,null,0,0x00000000,1,0)",
            "CreateVertexBuffer(64,D3DUSAGE_WRITEONLY,D3DFVF_XYZRHW|D3DFVF_DIFFUSE|0x1000,D3DPOOL_MANAGED)",
            "Release(vertexbuffer)",
        }));
}

TEST_F(FakeDevice, FailsTheNthCallOfANameOrEveryOne) {
    // Two failures can wait on the same name, each for its own call. Both numbers count from the
    // same start, so the four calls below give D3D_OK, E_OUTOFMEMORY, D3DERR_INVALIDCALL and
    // D3D_OK again.
    fake::FailCall("SetRenderState", 2, E_OUTOFMEMORY);
    fake::FailCall("SetRenderState", 3, D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderState(D3DRS_ZENABLE, 0), D3D_OK);
    EXPECT_EQ(device->SetRenderState(D3DRS_ZENABLE, 0), E_OUTOFMEMORY);
    EXPECT_EQ(device->SetRenderState(D3DRS_ZENABLE, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderState(D3DRS_ZENABLE, 0), D3D_OK);

    fake::FailAllCalls("CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
    for (int i = 0; i < 3; ++i) {
        // Starts as a junk address, so the null check below proves that a failed creation
        // overwrites the caller's pointer.
        IDirect3DVertexBuffer8* buffer = reinterpret_cast<IDirect3DVertexBuffer8*>(0xdead);
        EXPECT_EQ(device->CreateVertexBuffer(64, 0, 0x102, D3DPOOL_DEFAULT, &buffer),
                  D3DERR_OUTOFVIDEOMEMORY);
        EXPECT_EQ(buffer, nullptr);
    }
    // FailAllCalls does not wear off by itself; without this the next creation would fail as well.
    fake::ClearFailures();
    IDirect3DVertexBuffer8* buffer = nullptr;
    EXPECT_EQ(device->CreateVertexBuffer(64, 0, 0x102, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    EXPECT_NE(buffer, nullptr);

    // Direct3DCreate8 returns a pointer and no HRESULT, so a forced failure shows as null. A
    // version number other than D3D_SDK_VERSION must give null too.
    fake::FailCall("Direct3DCreate8");
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
    EXPECT_EQ(Direct3DCreate8(219), nullptr);
}

TEST_F(FakeDevice, FailureCanLeaveTheObjectWithTheCaller) {
    // The last argument makes the call fail and still hand over a live texture. Code that looks at
    // the result alone would leak it, and the live count of 1 would show that.
    fake::FailCall("CreateTexture", 1, E_FAIL, true);
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), E_FAIL);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(fake::LiveObjects(fake::Kind::Texture), 1);
    texture->Release();
    EXPECT_EQ(fake::LiveObjects(fake::Kind::Texture), 0);
}

TEST_F(FakeDevice, CountsLiveObjectsAndReportsMisuse) {
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    // The three are direct3d, the device and the texture.
    EXPECT_EQ(fake::LiveObjects(), 3);
    EXPECT_EQ(fake::LiveObjects(fake::Kind::Texture), 1);
    IDirect3DDevice8* owner = nullptr;
    // GetDevice adds a reference that the caller must give back, hence the Release on owner below.
    texture->GetDevice(&owner);
    EXPECT_EQ(owner, device);
    EXPECT_EQ(fake::RefCount(device), 3u);  // the test's, the texture's and GetDevice's
    owner->Release();
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_TRUE(fake::Errors().empty());

    // These calls go through a pointer whose count has reached zero, so the fake has to keep
    // released objects in memory to be able to report them.
    texture->Release();        // beyond zero
    texture->GetLevelCount();  // on a released object
    device->BeginScene();
    device->BeginScene();  // inside a scene
    device->EndScene();
    device->EndScene();  // outside one
    // One each for the extra Release, the call on the released texture, the second BeginScene and
    // the second EndScene.
    EXPECT_EQ(fake::Errors().size(), 4u);
    // The created count does not fall on release: one texture was made though none is alive. The
    // two live objects are direct3d and the device.
    EXPECT_EQ(fake::CreatedObjects(fake::Kind::Texture), 1);
    EXPECT_EQ(fake::LiveObjects(), 2);
    // Resets while direct3d and device are still held; both pointers are dead from here on.
    fake::Reset();
    EXPECT_EQ(fake::LiveObjects(), 0);
    EXPECT_TRUE(fake::Errors().empty());
}

TEST_F(FakeDevice, TexturesHaveEveryLevelInRealMemory) {
    fake::SetExtraPitch(8);
    IDirect3DTexture8* texture = nullptr;
    // Zero levels asks for the full chain, each side halved down to 1.
    ASSERT_EQ(device->CreateTexture(8, 2, 0, 0, D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM, &texture), D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 4u);  // 8x2, 4x1, 2x1, 1x1
    D3DSURFACE_DESC desc = {};
    ASSERT_EQ(texture->GetLevelDesc(1, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(desc.Height, 1u);
    EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
    // The levels run from 0 to 3. This refusal is not counted as misuse: the single error at the
    // end of the test belongs to the second LockRect.
    EXPECT_EQ(texture->GetLevelDesc(4, &desc), D3DERR_INVALIDCALL);

    D3DLOCKED_RECT locked = {};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Eight texels of two bytes make 16, plus the extra 8.
    EXPECT_EQ(locked.Pitch, 16 + 8);
    static_cast<BYTE*>(locked.pBits)[locked.Pitch] = 0xAB;  // row 1, first byte
    // The write above has to come first, because a refused lock may clear locked.pBits.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    const auto contents = fake::TextureContents(texture);
    ASSERT_EQ(contents.size(), 4u);
    // Row 1 starts at byte 24, the pitch, so the stored contents keep the padding between rows.
    EXPECT_EQ(contents[0].bytes[24], 0xAB);
    EXPECT_EQ(contents[3].width, 1u);

    fake::SetExtraPitch(0);
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(40, 0, 0x102, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    BYTE* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 40, &data, 0), D3D_OK);
    std::memset(data, 7, 40);
    buffer->Unlock();
    EXPECT_EQ(fake::VertexBufferContents(buffer), std::vector<BYTE>(40, 7));
    EXPECT_EQ(fake::Errors().size(), 1u);  // the second LockRect of a locked level
}

TEST_F(FakeDevice, FrontBufferFillsTheSurfaceWithThePicture) {
    // Each pixel carries its own position: y in the second-lowest byte, x in the lowest.
    fake::SetFrontBufferPicture([](UINT x, UINT y) { return D3DCOLOR(0xFF000000u | (y << 8) | x); });
    IDirect3DSurface8* surface = nullptr;
    ASSERT_EQ(device->CreateImageSurface(3, 2, D3DFMT_A8R8G8B8, &surface), D3D_OK);
    ASSERT_EQ(device->GetFrontBuffer(surface), D3D_OK);
    D3DLOCKED_RECT locked = {};
    ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    D3DCOLOR pixel = 0;
    // Reads x = 2 in row 1, one pitch plus 8 bytes in, which gives 0xFF000102. Stepping by pitch
    // keeps this right if rows are padded.
    std::memcpy(&pixel, static_cast<BYTE*>(locked.pBits) + locked.Pitch + 4 * 2, 4);
    EXPECT_EQ(pixel, 0xFF000102u);
    surface->UnlockRect();
    surface->Release();
    D3DDISPLAYMODE mode = {};
    device->GetDisplayMode(&mode);
    // The display is 1024 wide while the back buffer is 640 and the surface above only 3: the
    // three sizes are independent.
    EXPECT_EQ(mode.Width, 1024u);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
}

TEST_F(FakeDevice, GetAnswersWhatSetStoredOrDirect3DDefaults) {
    DWORD value = 0;
    device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, DWORD(D3DCULL_CCW));
    // Direct3D turns depth testing on by default for a device made with a depth buffer, which
    // SetUp asks for.
    device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, DWORD(D3DZB_TRUE));
    device->GetRenderState(D3DRS_LIGHTING, &value);
    EXPECT_EQ(value, DWORD(TRUE));
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->GetRenderState(D3DRS_LIGHTING, &value);
    EXPECT_EQ(value, DWORD(FALSE));
    device->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, DWORD(D3DTOP_MODULATE));
    // Only stage 0 starts out active; the default for the later stages is disabled.
    device->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, DWORD(D3DTOP_DISABLE));
    device->GetTextureStageState(0, D3DTSS_MINFILTER, &value);
    EXPECT_EQ(value, DWORD(D3DTEXF_POINT));

    D3DMATRIX matrix = {};
    device->GetTransform(D3DTS_WORLD, &matrix);
    EXPECT_EQ(matrix._11, 1.0f);
    EXPECT_EQ(matrix._12, 0.0f);
    D3DVIEWPORT8 viewport = {};
    device->GetViewport(&viewport);
    // The default viewport covers the back buffer whose size SetUp chose.
    EXPECT_EQ(viewport.Width, 640u);
    EXPECT_EQ(viewport.MaxZ, 1.0f);

    IDirect3DVertexBuffer8* buffer = nullptr;
    device->CreateVertexBuffer(40, 0, 0x102, D3DPOOL_DEFAULT, &buffer);
    device->SetStreamSource(0, buffer, 20);
    IDirect3DVertexBuffer8* bound = nullptr;
    UINT stride = 0;
    device->GetStreamSource(0, &bound, &stride);
    EXPECT_EQ(bound, buffer);
    EXPECT_EQ(stride, 20u);
    EXPECT_EQ(fake::RefCount(buffer), 2u);  // Get* hands out a reference, Set* takes none

    EXPECT_EQ(
        direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_R5G6B5),
        D3D_OK);
    EXPECT_EQ(
        direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_R8G8B8),
        D3DERR_NOTAVAILABLE);
    // The same question was refused just above, so the new answer comes from this call.
    fake::SetTextureFormats({D3DFMT_R8G8B8});
    EXPECT_EQ(
        direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_R8G8B8),
        D3D_OK);
}

TEST_F(FakeDevice, EveryObjectAnswersIUnknownAndItsOwnInterfacesAndRecordsIt) {
    com_test::ExpectEveryObjectsIdentity(direct3d, device);
    // The helper's queries are searched, not compared as a list, so their order and number may
    // change.
    const std::vector<std::string> asked = fake::CallsNamed("QueryInterface");
    EXPECT_NE(std::find(asked.begin(), asked.end(), "QueryInterface(IUnknown)"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "QueryInterface(IDirect3DBaseTexture8)"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "QueryInterface(iid)"), asked.end());
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(fake::Errors().empty()) << fake::Errors().front();
}

TEST_F(FakeDevice, DefaultPoolTexturesRefuseLocksAndAreFilledByUpdateTexture) {
    IDirect3DTexture8* shown = nullptr;
    IDirect3DTexture8* staging = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 2, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &shown), D3D_OK);
    // Set after shown was created, so staging rows take 24 bytes against 16. UpdateTexture must
    // therefore copy row by row.
    fake::SetExtraPitch(8);  // the two textures' rows differ in length
    ASSERT_EQ(device->CreateTexture(4, 2, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &staging), D3D_OK);

    // Filled with junk so that the null below shows the refused lock cleared it.
    D3DLOCKED_RECT locked = {7, reinterpret_cast<void*>(0xdeadbeef)};
    EXPECT_EQ(shown->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(locked.pBits, nullptr);
    ASSERT_EQ(fake::Errors().size(), 1u);
    EXPECT_NE(fake::Errors()[0].find("D3DPOOL_DEFAULT"), std::string::npos);
    EXPECT_EQ(device->SetTexture(0, staging), D3DERR_INVALIDCALL) << "system memory is not drawn from";

    for (UINT level = 0; level < 2; ++level) {
        ASSERT_EQ(staging->LockRect(level, &locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < (2u >> level); ++y) {
            for (UINT x = 0; x < (4u >> level); ++x) {
                // Each texel names its level, row and column, so a misplaced copy shows: level 1,
                // row 0, column 1 is 0xFF010001.
                const DWORD texel = 0xFF000000u | level << 16 | y << 8 | x;
                std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch + 4 * x, &texel, 4);
            }
        }
        ASSERT_EQ(staging->UnlockRect(level), D3D_OK);
    }
    ASSERT_EQ(device->UpdateTexture(staging, shown), D3D_OK);
    EXPECT_EQ(fake::CallsNamed("UpdateTexture"), std::vector<std::string>{"UpdateTexture(texture,texture)"});
    const std::vector<fake::LevelContents> levels = fake::TextureContents(shown);
    ASSERT_EQ(levels.size(), 2u);
    for (UINT level = 0; level < 2; ++level) {
        for (UINT y = 0; y < levels[level].height; ++y) {
            for (UINT x = 0; x < levels[level].width; ++x) {
                DWORD texel = 0;
                // Steps by the pitch of shown, not the one staging was filled with.
                std::memcpy(&texel, &levels[level].bytes[y * levels[level].pitch + 4 * x], 4);
                EXPECT_EQ(texel, 0xFF000000u | level << 16 | y << 8 | x) << level << ": " << x << "," << y;
            }
        }
    }

    // Pools, formats, levels and sizes must match as on a real device.
    struct Case {
        const char* what;
        UINT width, levels;
        D3DFORMAT format;
        D3DPOOL pool;
        // True puts the odd texture in as the source for shown; false makes it the destination,
        // filled from staging.
        bool asSource;
    } cases[] = {
        {"from the default pool", 4, 2, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, true},
        {"from the managed pool", 4, 2, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, true},
        {"into system memory", 4, 2, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, false},
        {"another format", 4, 2, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, true},
        {"fewer levels", 4, 1, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, true},
        {"another size", 8, 2, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, true},
    };
    for (const Case& c : cases) {
        IDirect3DTexture8* other = nullptr;
        // The height stays 2, so each case differs from a valid pair only in what its label says.
        ASSERT_EQ(device->CreateTexture(c.width, 2, c.levels, 0, c.format, c.pool, &other), D3D_OK) << c.what;
        EXPECT_EQ(c.asSource ? device->UpdateTexture(other, shown) : device->UpdateTexture(staging, other),
                  D3DERR_INVALIDCALL)
            << c.what;
        // Reaching zero shows that the refused update kept no reference.
        EXPECT_EQ(other->Release(), 0u);
    }
    // A null source is refused without being noted: the total below is 2 plus the 6 cases, with
    // nothing for this call.
    EXPECT_EQ(device->UpdateTexture(nullptr, shown), D3DERR_INVALIDCALL);
    // The lock, the SetTexture and each refused pair are noted as misuse.
    ASSERT_EQ(fake::Errors().size(), 2u + std::size(cases));

    // A source with more levels gives those of the destination's sizes: its level 1 becomes level 0.
    IDirect3DTexture8* larger = nullptr;
    // Its levels are 8x4, 4x2 and 2x1; the last two match the two levels of shown.
    ASSERT_EQ(device->CreateTexture(8, 4, 3, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &larger), D3D_OK);
    ASSERT_EQ(larger->LockRect(1, &locked, nullptr, 0), D3D_OK);
    const DWORD marker = 0xFF123456;
    std::memcpy(locked.pBits, &marker, 4);
    ASSERT_EQ(larger->UnlockRect(1), D3D_OK);
    ASSERT_EQ(device->UpdateTexture(larger, shown), D3D_OK);
    DWORD first = 0;
    std::memcpy(&first, fake::TextureContents(shown)[0].bytes.data(), 4);
    EXPECT_EQ(first, marker);
    EXPECT_EQ(larger->Release(), 0u);
    EXPECT_EQ(staging->Release(), 0u);
    EXPECT_EQ(shown->Release(), 0u);
    // Each texture has given back its reference to the device, leaving the test's own.
    EXPECT_EQ(fake::RefCount(device), 1u);
}
