// A frame as the program draws it (clear, the sphere's strips from a vertex buffer, text quads from
// memory, state changes, present) allocates nothing through operator new once it runs steadily,
// windowed and fullscreen. The counter sees this process's C++ allocations, not the driver's.
#include <atomic>
#include <cstring>
#include <cstdlib>
#include <new>
#include <vector>

#include "gl_device_fixture.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

}  // namespace

// GCC pairs the inlined free() below with the operator new it sees at the call site and warns,
// though both sides of every pair here are this file's own malloc/free replacements.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

class AllocationTest : public GlDeviceTest {
protected:
    void TearDown() override {
        if (buffer != nullptr) {
            EXPECT_EQ(buffer->Release(), 0u);
        }
        if (texture != nullptr) {
            EXPECT_EQ(texture->Release(), 0u);
        }
        GlDeviceTest::TearDown();
    }

    void MakeResources() {
        // Two bands of a strip mesh, 20-byte XYZ | TEX1 vertices, and a small texture.
        std::vector<float> vertices(2 * 42 * 5, 0.25f);
        ASSERT_EQ(device->CreateVertexBuffer(static_cast<UINT>(vertices.size() * 4), 0,
                                             D3DFVF_XYZ | D3DFVF_TEX1, D3DPOOL_DEFAULT, &buffer),
                  D3D_OK);
        BYTE* data = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, vertices.data(), vertices.size() * 4);
        ASSERT_EQ(buffer->Unlock(), D3D_OK);
        ASSERT_EQ(device->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
    }

    void Frame(int frame) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
        device->BeginScene();
        device->SetRenderState(D3DRS_FILLMODE, frame % 2 ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
        D3DMATRIX world = {};
        world._11 = world._22 = world._33 = world._44 = 1;
        world._43 = static_cast<float>(frame % 3);
        device->SetTransform(D3DTS_WORLD, &world);
        device->SetTexture(0, texture);
        device->SetStreamSource(0, buffer, 20);
        device->SetVertexShader(D3DFVF_XYZ | D3DFVF_TEX1);
        for (UINT band = 0; band < 2; ++band) device->DrawPrimitive(D3DPT_TRIANGLESTRIP, band * 84, 80);
        // Text: saved states, quads from memory, restored states.
        DWORD saved = 0;
        device->GetRenderState(D3DRS_ALPHABLENDENABLE, &saved);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        TexturedScreenVertex quads[6 * 12] = {};
        for (int i = 0; i < 6 * 12; ++i)
            quads[i] = {static_cast<float>(i), static_cast<float>(i % 6), 0, 1, 0xFFFFFFFF, 0, 0};
        device->SetVertexShader(kTexturedScreenFvf);
        for (int text = 0; text < 3; ++text)
            device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 24, quads, sizeof quads[0]);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, saved);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }

    long AllocationsOverFrames(int frames) {
        for (int frame = 0; frame < 5; ++frame) Frame(frame);  // the first frames make what is kept
        allocations = 0;
        counting = true;
        for (int frame = 0; frame < frames; ++frame) Frame(frame);
        counting = false;
        return allocations;
    }

    IDirect3DVertexBuffer8* buffer = nullptr;
    IDirect3DTexture8* texture = nullptr;
};

TEST_F(AllocationTest, SteadyWindowedFramesAllocateNothing) {
    HWND window = MakeWindow(320, 240);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(CreateDevice(Windowed(window, 320, 240)), D3D_OK);
    MakeResources();
    EXPECT_EQ(AllocationsOverFrames(20), 0);
}

TEST_F(AllocationTest, SteadyOffscreenFramesAllocateNothing) {
    // A back buffer of another size than the window: drawn offscreen and stretched.
    HWND window = MakeWindow(320, 240);
    ASSERT_NE(window, nullptr);
    D3DPRESENT_PARAMETERS parameters = Windowed(window, 200, 100);
    parameters.BackBufferFormat = D3DFMT_R5G6B5;
    ASSERT_EQ(CreateDevice(parameters), D3D_OK);
    MakeResources();
    EXPECT_EQ(AllocationsOverFrames(20), 0);
}

TEST_F(AllocationTest, SteadyFullscreenFramesAllocateNothing) {
    CreateDisplaySizedDevice();
    if (IsSkipped() || HasFatalFailure()) return;
    MakeResources();
    EXPECT_EQ(AllocationsOverFrames(20), 0);
}

}  // namespace
