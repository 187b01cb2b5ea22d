// Texture pools as a real Direct3D 8 device keeps them: a default-pool texture cannot be locked
// and keeps nothing in memory, a system-memory texture is only memory, and UpdateTexture sends
// the one into the other for drawing.
#include "gl_device_fixture.h"
#include "platform/d3d8/gl/texture.h"

namespace {

// Runs textures from each pool through a live device and checks them from two sides: the results
// and pixels that the Direct3D calls give, and the byte count that the OpenGL texture class
// reports about itself. SetUp creates the device before each test body, so the tests go straight
// to creating textures. Each test releases its own textures and expects the count to reach 0, so a
// reference kept by the device or by a refused call shows up as a failure.
class PoolsTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        // A skip or a fatal failure only returns from the function it happens in, so the base
        // SetUp comes back here normally either way. Without this check the device would still be
        // created after it.
        if (IsSkipped() || HasFatalFailure()) return;
        CreateSmallWindowedDevice();
    }

    // The cast is unchecked, so the texture must be one that this fixture's device created.
    static const d3d8gl::GlTexture& Gl(IDirect3DTexture8* texture) {
        return *static_cast<d3d8gl::GlTexture*>(texture);
    }
};

TEST_F(PoolsTest, OnlyDefaultPoolTexturesRefuseLocksUnlessDynamic) {
    struct Case {
        D3DPOOL pool;
        DWORD usage;
        // What LockRect must return; the loop also takes from it what UnlockRect must return.
        HRESULT lock;
    } cases[] = {
        {D3DPOOL_DEFAULT, 0, D3DERR_INVALIDCALL},
        {D3DPOOL_DEFAULT, D3DUSAGE_DYNAMIC, D3D_OK},
        {D3DPOOL_MANAGED, 0, D3D_OK},
        {D3DPOOL_SYSTEMMEM, 0, D3D_OK},
    };
    for (const Case& c : cases) {
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(device->CreateTexture(8, 8, 2, c.usage, D3DFMT_A8R8G8B8, c.pool, &texture), D3D_OK)
            << c.pool;
        for (UINT level = 0; level < 2; ++level) {
            // Starts with junk in both fields, so a null pBits after a refused lock can only have
            // been written by LockRect itself.
            D3DLOCKED_RECT locked = {12345, reinterpret_cast<void*>(0xdeadbeef)};
            EXPECT_EQ(texture->LockRect(level, &locked, nullptr, 0), c.lock) << c.pool << " level " << level;
            if (c.lock == D3D_OK) {
                EXPECT_NE(locked.pBits, nullptr);
                EXPECT_EQ(texture->UnlockRect(level), D3D_OK);
            } else {
                EXPECT_EQ(locked.pBits, nullptr) << "a refused lock hands out nothing";
                // The refused lock must not leave the level marked as locked, so there is nothing
                // to unlock.
                EXPECT_EQ(texture->UnlockRect(level), D3DERR_INVALIDCALL);
            }
        }
        D3DSURFACE_DESC desc = {};
        ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        EXPECT_EQ(desc.Pool, c.pool);
        EXPECT_EQ(texture->Release(), 0u);
    }
    IDirect3DTexture8* texture = nullptr;
    // The combination is refused at creation, not at the first lock.
    EXPECT_EQ(device->CreateTexture(8, 8, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL)
        << "dynamic textures live in the default pool";
    EXPECT_EQ(texture, nullptr);
}

TEST_F(PoolsTest, UpdateTextureDrawsTheSystemMemoryTexelsAndKeepsNoCopy) {
    // Level 0 red over blue halves, level 1 all green: drawn at level 0 and at level 1.
    IDirect3DTexture8* texture = CreateFilledTexture(4, 4, 2, D3DFMT_X8R8G8B8, [](UINT level, UINT, UINT y) {
        // Level 0 has four rows: y 0 and 1 are red, 2 and 3 blue. Level 1 is 2 x 2.
        return level == 1 ? 0xFF00FF00u : (y < 2 ? 0xFFFF0000u : 0xFF0000FFu);
    });
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Gl(texture).MemoryBytes(), 0u) << "the default pool holds its texels in OpenGL only";

    UseScreenSpaceStates();
    device->SetTexture(0, texture);
    // The stage passes on the texel alone, so the vertex colour plays no part in the pixels read
    // back.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    for (DWORD level : {0u, 1u}) {
        // The quad stretches 4 texels over 64 pixels, which by itself would pick level 0. A
        // maximum level of 1 rules that level out, so the second pass shows whether level 1 was
        // sent too.
        device->SetTextureStageState(0, D3DTSS_MAXMIPLEVEL, level);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
        device->BeginScene();
        const TexturedScreenVertex quad[4] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                                              {64, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                              {0, 64, 0, 1, 0xFFFFFFFF, 0, 1},
                                              {64, 64, 0, 1, 0xFFFFFFFF, 1, 1}};
        device->SetVertexShader(kTexturedScreenFvf);
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]), D3D_OK);
        device->EndScene();
        const Picture picture = PresentAndRead();
        ASSERT_GT(picture.width, 0);
        // The window's client area starts at the top left of the display.
        const DWORD top = picture.Rgb(32, 8);
        const DWORD bottom = picture.Rgb(32, 56);
        if (level == 0) {
            EXPECT_TRUE(Near(top, 0xFF0000, 2)) << std::hex << top;
            EXPECT_TRUE(Near(bottom, 0x0000FF, 2)) << std::hex << bottom;
        } else {
            EXPECT_TRUE(Near(top, 0x00FF00, 2)) << std::hex << top;
            EXPECT_TRUE(Near(bottom, 0x00FF00, 2)) << std::hex << bottom;
        }
    }
    // The device holds a reference to a texture that is set, so it has to be unset before Release
    // can return 0.
    device->SetTexture(0, nullptr);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(PoolsTest, UpdateTextureRefusesWhatARealDeviceRefuses) {
    // ASSERT_EQ cannot be used in a lambda that returns a value, so a failed creation is reported
    // and the pointer is still returned for the caller to check.
    auto make = [&](UINT size, UINT levels, D3DFORMAT format, D3DPOOL pool) {
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(size, size, levels, 0, format, pool, &texture), D3D_OK);
        return texture;
    };
    // These two match in size, levels and format and sit in the right pools, so each case below
    // departs from a valid pair in one respect.
    IDirect3DTexture8* source = make(8, 2, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM);
    IDirect3DTexture8* destination = make(8, 2, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(destination, nullptr);
    struct Case {
        const char* what;
        IDirect3DTexture8* source;
        IDirect3DTexture8* destination;
    } cases[] = {
        {"from the default pool", make(8, 2, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT), destination},
        {"from the managed pool", make(8, 2, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), destination},
        {"into system memory", source, make(8, 2, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM)},
        {"into the managed pool", source, make(8, 2, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED)},
        {"another format", make(8, 2, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM), destination},
        {"fewer levels", make(8, 1, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM), destination},
        {"another size", make(16, 2, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM), destination},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device->UpdateTexture(c.source, c.destination), D3DERR_INVALIDCALL) << c.what;
    }
    EXPECT_EQ(device->UpdateTexture(nullptr, destination), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->UpdateTexture(source, nullptr), D3DERR_INVALIDCALL);
    D3DLOCKED_RECT locked = {};
    ASSERT_EQ(source->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(device->UpdateTexture(source, destination), D3DERR_INVALIDCALL) << "a locked source";
    ASSERT_EQ(source->UnlockRect(0), D3D_OK);
    // The same pair goes through once unlocked, which shows that the lock alone caused the refusal
    // before it.
    EXPECT_EQ(device->UpdateTexture(source, destination), D3D_OK);
    EXPECT_EQ(device->SetTexture(0, source), D3DERR_INVALIDCALL) << "a system-memory texture is not drawn";
    // Levels of 16, 8 and 4 texels: the last two match the destination's 8 and 4. The 16 x 16
    // source in the cases has only 16 and 8, so its smallest level does not match and it is
    // refused.
    IDirect3DTexture8* larger = make(16, 3, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM);
    EXPECT_EQ(device->UpdateTexture(larger, destination), D3D_OK) << "its 8 x 8 and 4 x 4 levels are sent";
    EXPECT_EQ(larger->Release(), 0u);

    // The shared source and destination appear in several cases, so they are skipped here and
    // released once after the loop.
    for (const Case& c : cases) {
        if (c.source != source) {
            EXPECT_EQ(c.source->Release(), 0u) << c.what;
        }
        if (c.destination != destination) {
            EXPECT_EQ(c.destination->Release(), 0u) << c.what;
        }
    }
    EXPECT_EQ(source->Release(), 0u);
    EXPECT_EQ(destination->Release(), 0u);
}

TEST_F(PoolsTest, OnlyLockablePoolsKeepTheirTexelsInMemory) {
    IDirect3DTexture8* managed = nullptr;
    IDirect3DTexture8* system = nullptr;
    ASSERT_EQ(device->CreateTexture(64, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed), D3D_OK);
    ASSERT_EQ(device->CreateTexture(64, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &system), D3D_OK);
    // One level of 64 x 32 texels at 4 bytes each, 8192 bytes.
    EXPECT_EQ(Gl(system).MemoryBytes(), 64u * 32u * 4u) << "system memory is all a system-memory texture has";
    EXPECT_EQ(Gl(managed).MemoryBytes(), 0u) << "a managed texture's copy is made at its first lock";
    D3DLOCKED_RECT locked = {};
    // Nothing is written between lock and unlock: the lock alone makes the copy, and the unlock
    // must not drop it.
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, 0), D3D_OK);
    ASSERT_EQ(managed->UnlockRect(0), D3D_OK);
    EXPECT_EQ(Gl(managed).MemoryBytes(), 64u * 32u * 4u) << "and kept, so that the next lock shows it";
    EXPECT_EQ(managed->Release(), 0u);
    EXPECT_EQ(system->Release(), 0u);
}

}  // namespace
