// Reference counts as Direct3D 8 keeps them: the device holds the Direct3D object, every resource
// holds the device, bindings add no public reference, and everything ends at zero.
#include <cstring>

#include "gl_device_fixture.h"
#include "tests/d3d8/com_identity.h"

namespace {

// Each test starts with a windowed device that has no resources of the test's own, so the
// reference counts below can be given as exact numbers.
class LifetimeTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        // A skip in the base SetUp does not leave this function, and without direct3d no device
        // can be made.
        if (IsSkipped() || HasFatalFailure()) return;
        CreateSmallWindowedDevice();
    }

    // Reads the count without changing it: Release returns what is left, which is the count before
    // AddRef. With one reference it goes 1, 2, 1 and returns 1.
    ULONG DeviceReferences() {
        device->AddRef();
        return device->Release();
    }
};

// Needs neither window nor device, so it runs without the fixture, even where the other tests are
// skipped.
TEST(Direct3DCreate8, OnlyVersion220MakesTheObject) {
    EXPECT_EQ(Direct3DCreate8(219), nullptr);
    EXPECT_EQ(Direct3DCreate8(0), nullptr);
    IDirect3D8* direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr);
    EXPECT_EQ(direct3d->Release(), 0u);
}

TEST_F(LifetimeTest, EveryObjectAnswersIUnknownAndItsOwnInterfaces) {
    com_test::ExpectEveryObjectsIdentity(direct3d, device);
    // One reference is SetUp's and one the device's, so the number also shows that the identity
    // checks before it left none behind.
    EXPECT_EQ(com_test::RefCount(direct3d), 2u) << "the device holds its Direct3D object";
}

// Follows the device's count from 1 up to 4 as three resources are made, and back to 1 when they
// are released.
TEST_F(LifetimeTest, ResourcesHoldTheDeviceAndTheDeviceHoldsDirect3D) {
    EXPECT_EQ(DeviceReferences(), 1u);
    EXPECT_EQ(direct3d->AddRef(), 3u) << "the test's, the device's and this one";
    EXPECT_EQ(direct3d->Release(), 2u);
    IDirect3D8* owner = nullptr;
    // GetDirect3D adds a reference for its caller: the count goes from 2 to 3, and the release
    // below brings it back to 2.
    ASSERT_EQ(device->GetDirect3D(&owner), D3D_OK);
    EXPECT_EQ(owner, direct3d);
    EXPECT_EQ(owner->Release(), 2u);

    IDirect3DVertexBuffer8* buffer = nullptr;
    IDirect3DTexture8* texture = nullptr;
    IDirect3DSurface8* surface = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, D3DFVF_XYZ, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    ASSERT_EQ(device->CreateTexture(16, 16, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
    ASSERT_EQ(device->CreateImageSurface(16, 16, D3DFMT_A8R8G8B8, &surface), D3D_OK);
    // The test's own reference plus one each for the buffer, the texture and the surface.
    EXPECT_EQ(DeviceReferences(), 4u);
    EXPECT_EQ(texture->AddRef(), 2u);
    EXPECT_EQ(DeviceReferences(), 4u) << "only a resource's first reference holds the device";
    EXPECT_EQ(texture->Release(), 1u);

    IDirect3DDevice8* parent = nullptr;
    // GetDevice adds a reference as well, 4 to 5, which has to be given back or the final count
    // would be one too high.
    ASSERT_EQ(buffer->GetDevice(&parent), D3D_OK);
    EXPECT_EQ(parent, device);
    EXPECT_EQ(parent->Release(), 4u);

    // Each last release gives the device one reference back, in an order other than that of
    // creation: 4, 3, 2, 1.
    EXPECT_EQ(surface->Release(), 0u);
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(DeviceReferences(), 1u);
}

// A texture and a vertex buffer released while the device still has them set stay usable until
// the device lets them go, and the device still ends with no references left.
TEST_F(LifetimeTest, BoundResourcesOutliveTheirLastReleaseUntilUnbound) {
    IDirect3DVertexBuffer8* buffer = nullptr;
    IDirect3DTexture8* texture = nullptr;
    // Four vertices of 20 bytes: 12 for the position and 8 for one pair of texture coordinates.
    // The stride given to SetStreamSource must match.
    ASSERT_EQ(device->CreateVertexBuffer(4 * 20, 0, D3DFVF_XYZ | D3DFVF_TEX1, D3DPOOL_DEFAULT, &buffer),
              D3D_OK);
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
    ASSERT_EQ(device->SetStreamSource(0, buffer, 20), D3D_OK);
    ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
    // The public count reaches 0 although the device still has the buffer set. From here on the
    // test must not use either pointer; only the device still reaches the objects.
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(texture->Release(), 0u);
    // A bound resource without public references no longer counts on the device. If it did, device
    // and resource would keep each other alive and TearDown would not see 0.
    EXPECT_EQ(DeviceReferences(), 1u);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_TEX1);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    // Draws from the released buffer and texture. Neither was ever filled, so only the result is
    // checked, not the pixels.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    // TearDown releases the device with both still bound.
}

// A vertex buffer made after another one went (OpenGL may hand out the same buffer name again) is
// drawn with its own vertices, also when draws from memory came in between.
TEST_F(LifetimeTest, ANewVertexBufferIsDrawnWithItsOwnVertices) {
    UseScreenSpaceStates();
    device->SetVertexShader(kScreenFvf);
    // Makes a buffer, fills it with a 100 x 100 square of the given colour, draws one frame from
    // it and releases it. Every call thus goes through a full create and release cycle. An empty
    // picture comes back when the buffer cannot be made.
    const auto frameWith = [&](DWORD color) {
        IDirect3DVertexBuffer8* buffer = nullptr;
        EXPECT_EQ(
            device->CreateVertexBuffer(4 * sizeof(ScreenVertex), 0, kScreenFvf, D3DPOOL_DEFAULT, &buffer),
            D3D_OK);
        if (buffer == nullptr) return Picture{};
        const ScreenVertex quad[4] = {
            {0, 0, 0, 1, color}, {100, 0, 0, 1, color}, {0, 100, 0, 1, color}, {100, 100, 0, 1, color}};
        BYTE* locked = nullptr;
        EXPECT_EQ(buffer->Lock(0, 0, &locked, 0), D3D_OK);
        if (locked != nullptr) std::memcpy(locked, quad, sizeof quad);
        EXPECT_EQ(buffer->Unlock(), D3D_OK);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
        device->BeginScene();
        EXPECT_EQ(device->SetStreamSource(0, buffer, sizeof(ScreenVertex)), D3D_OK);
        EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        FillRect(150, 0, 200, 50, 0xFFFFFFFF);  // from memory: unsets the stream source
        device->EndScene();
        // FillRect has unset the stream source, so the device no longer has this buffer bound and
        // the release really lets it go before the next one is made.
        EXPECT_EQ(buffer->Release(), 0u);
        return PresentAndRead();
    };
    // Each round has its own colour, so vertices left over from an earlier buffer would show up as
    // the wrong colour in the count.
    for (DWORD color : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) {
        SCOPED_TRACE(testing::Message() << std::hex << color);
        Picture picture = frameWith(color);
        // An empty picture has no pixels to index, so the test must stop before Count.
        ASSERT_GT(picture.width, 0);
        // The small windowed device's window is at the desktop's origin.
        EXPECT_EQ(picture.Count(0, 0, 100, 100, color & 0xFFFFFF), 100 * 100);
    }
}

TEST_F(LifetimeTest, LocksHandOutMemoryOnlyOnceAndCheckTheirRange) {
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(100, 0, D3DFVF_XYZ, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    // Starts as a non-null junk value, so that the null check below proves the failed Lock has
    // written to it.
    BYTE* data = reinterpret_cast<BYTE*>(0xdeadbeef);
    // 90 + 20 = 110 runs past the buffer's 100 bytes.
    EXPECT_EQ(buffer->Lock(90, 20, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(data, nullptr);
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK) << "size 0 locks the whole buffer";
    ASSERT_NE(data, nullptr);
    BYTE* again = nullptr;
    EXPECT_EQ(buffer->Lock(0, 10, &again, 0), D3DERR_INVALIDCALL) << "already locked";
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    // The one lock is already undone, so a second Unlock has nothing to match.
    EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);
    D3DVERTEXBUFFER_DESC desc = {};
    ASSERT_EQ(buffer->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Size, 100u);
    EXPECT_EQ(desc.FVF, static_cast<DWORD>(D3DFVF_XYZ));
    EXPECT_EQ(buffer->Release(), 0u);

    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_R8G8B8, D3DPOOL_DEFAULT, &texture), D3DERR_INVALIDCALL)
        << "R8G8B8 textures are not offered, as on most adapters";
    EXPECT_EQ(texture, nullptr);
    // 0 levels asks for the whole chain, halving each side down to 1.
    ASSERT_EQ(device->CreateTexture(8, 4, 0, 0, D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM, &texture), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 4u) << "8x4, 4x2, 2x1, 1x1";
    D3DLOCKED_RECT locked = {};
    // The four levels are numbered 0 to 3, so 4 is the first one out of range.
    EXPECT_EQ(texture->LockRect(4, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3D_OK);
    // Level 1 is 4 texels wide at 2 bytes each, so a row is 8 bytes with no padding.
    EXPECT_EQ(locked.Pitch, 4 * 2);
    EXPECT_EQ(texture->UnlockRect(1), D3D_OK);
    // Columns 2 and 3 of row 1: right and bottom are exclusive.
    const RECT part = {2, 1, 4, 2};
    ASSERT_EQ(texture->LockRect(0, &locked, &part, 0), D3D_OK);
    D3DLOCKED_RECT whole = {};
    // The level counts as locked even though only a part of it was asked for. This call uses its
    // own variable so that the address in locked stays for the comparison below.
    EXPECT_EQ(texture->LockRect(0, &whole, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    ASSERT_EQ(texture->LockRect(0, &whole, nullptr, D3DLOCK_READONLY), D3D_OK);
    // The partial lock must have pointed one row down and two 2-byte texels in; with a pitch of 16
    // that is 20 bytes. Comparing across two locks relies on the level keeping the same memory
    // between them.
    EXPECT_EQ(static_cast<BYTE*>(locked.pBits) - static_cast<BYTE*>(whole.pBits), 1 * whole.Pitch + 2 * 2);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(LifetimeTest, CapsAndFormatChecksDescribeWhatTheDeviceOffers) {
    D3DCAPS8 caps = {};
    ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
    D3DCAPS8 adapterCaps = {};
    ASSERT_EQ(direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &adapterCaps), D3D_OK);
    EXPECT_GE(caps.MaxTextureWidth, 2048u);
    EXPECT_EQ(caps.MaxTextureWidth, adapterCaps.MaxTextureWidth);
    EXPECT_NE(caps.TextureCaps & D3DPTEXTURECAPS_MIPMAP, 0u);
    // With this bit clear, textures need not have power-of-two sides.
    EXPECT_EQ(caps.TextureCaps & D3DPTEXTURECAPS_POW2, 0u);
    for (D3DFORMAT format :
         {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4}) {
        // The answer of the format check and a real creation are tested together, so that the
        // device cannot advertise a format it then refuses to make.
        EXPECT_EQ(direct3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, desktop.Format, 0,
                                              D3DRTYPE_TEXTURE, format),
                  D3D_OK)
            << "texture format " << format;
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, format, D3DPOOL_DEFAULT, &texture), D3D_OK);
        if (texture != nullptr) {
            EXPECT_EQ(texture->Release(), 0u);
        }
    }
    // Agrees with CreateTexture, which refuses the same format in the lock test above.
    EXPECT_EQ(direct3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, desktop.Format, 0,
                                          D3DRTYPE_TEXTURE, D3DFMT_R8G8B8),
              D3DERR_NOTAVAILABLE);
    // D16 is the depth format that the fixture's windowed devices ask for.
    EXPECT_EQ(direct3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, desktop.Format,
                                          D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16),
              D3D_OK);
}

}  // namespace
