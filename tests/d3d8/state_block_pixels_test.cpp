// An applied state block draws as the Set calls it recorded draw: for each category of state the
// OpenGL device sends or takes up at the next draw, a block that changes it after a draw (when
// nothing is left to send) changes the picture exactly as the Set calls do.
#include <functional>
#include <vector>

#include "gl_device_fixture.h"

namespace {

struct ClipVertex {
    float x, y, z;
    DWORD color;
    float u, v;
};
constexpr DWORD kClipFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

constexpr DWORD blue = 0xFF0000FF;
constexpr DWORD green = 0xFF00FF00;
constexpr DWORD red = 0xFFFF0000;

struct Case {
    const char* name;
    bool clipSpace;  // the quads are drawn through the transforms, not pre-transformed
    std::function<void(IDirect3DDevice8*, IDirect3DTexture8* other)> change;
};

class StateBlockPixelsTest : public ScreenSpaceDeviceTest {
protected:
    void SetUp() override {
        ScreenSpaceDeviceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Two texels across: blue, then green; u runs 0..2 over a quad, so its addressing shows.
        texture = CreateFilledTexture(2, 1, 1, D3DFMT_X8R8G8B8,
                                      [](UINT, UINT x, UINT) { return x == 0 ? blue : green; });
        other = CreateFilledTexture(2, 1, 1, D3DFMT_X8R8G8B8, [](UINT, UINT, UINT) { return red; });
        ASSERT_NE(texture, nullptr);
        ASSERT_NE(other, nullptr);
    }

    void TearDown() override {
        if (device != nullptr) device->SetTexture(0, nullptr);
        if (texture != nullptr) {
            EXPECT_EQ(texture->Release(), 0u);
        }
        if (other != nullptr) {
            EXPECT_EQ(other->Release(), 0u);
        }
        ScreenSpaceDeviceTest::TearDown();
    }

    // The quad [left, right) x [top, bottom) in pixels, white, u 0..2 from left to right.
    void DrawQuad(bool clipSpace, float left, float top, float right, float bottom) {
        if (clipSpace) {
            const auto x = [&](float pixel) { return pixel / static_cast<float>(width) * 2.0f - 1.0f; };
            const auto y = [&](float pixel) { return 1.0f - pixel / static_cast<float>(height) * 2.0f; };
            const ClipVertex quad[4] = {{x(left), y(top), 0.5f, 0xFFFFFFFF, 0, 0},
                                        {x(right), y(top), 0.5f, 0xFFFFFFFF, 2, 0},
                                        {x(left), y(bottom), 0.5f, 0xFFFFFFFF, 0, 1},
                                        {x(right), y(bottom), 0.5f, 0xFFFFFFFF, 2, 1}};
            EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]), D3D_OK);
            return;
        }
        const TexturedScreenVertex quad[4] = {{left, top, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                              {right, top, 0.5f, 1, 0xFFFFFFFF, 2, 0},
                                              {left, bottom, 0.5f, 1, 0xFFFFFFFF, 0, 1},
                                              {right, bottom, 0.5f, 1, 0xFFFFFFFF, 2, 1}};
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]), D3D_OK);
    }

    enum class Path { unchanged, setCalls, block };

    // A first quad drawn with the base states, then the case's change made by `path`, then a
    // second quad; the second quad's pixels at a quarter, a half and three quarters of its width
    // (u 0.5 .. 1.5 and the texels each addressing mode picks there).
    std::vector<DWORD> Draw(const Case& c, Path path) {
        // The states the case changes, as they are before it, to be put back after.
        DWORD base = 0;
        EXPECT_EQ(device->BeginStateBlock(), D3D_OK);
        c.change(device, other);
        EXPECT_EQ(device->EndStateBlock(&base), D3D_OK);
        EXPECT_EQ(device->CaptureStateBlock(base), D3D_OK);
        DWORD changed = 0;
        if (path == Path::block) {
            EXPECT_EQ(device->BeginStateBlock(), D3D_OK);
            c.change(device, other);
            EXPECT_EQ(device->EndStateBlock(&changed), D3D_OK);
        }

        EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
        EXPECT_EQ(device->BeginScene(), D3D_OK);
        DrawQuad(c.clipSpace, 0, 0, 16, 16);
        if (path == Path::setCalls) c.change(device, other);
        if (path == Path::block) {
            EXPECT_EQ(device->ApplyStateBlock(changed), D3D_OK);
        }
        DrawQuad(c.clipSpace, 100, 100, 200, 200);
        EXPECT_EQ(device->EndScene(), D3D_OK);
        const Picture picture = PresentAndRead();

        EXPECT_EQ(device->ApplyStateBlock(base), D3D_OK);
        EXPECT_EQ(device->DeleteStateBlock(base), D3D_OK);
        if (changed != 0) {
            EXPECT_EQ(device->DeleteStateBlock(changed), D3D_OK);
        }
        if (picture.pixels.empty()) return {};
        return {picture.Rgb(8, 8), picture.Rgb(137, 150), picture.Rgb(162, 150), picture.Rgb(187, 150)};
    }

    IDirect3DTexture8* texture = nullptr;
    IDirect3DTexture8* other = nullptr;
};

TEST_F(StateBlockPixelsTest, AnAppliedBlockDrawsAsItsSetCalls) {
    const Case cases[] = {
        {"depth", false,
         [](IDirect3DDevice8* d, IDirect3DTexture8*) {
             d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
             d->SetRenderState(D3DRS_ZFUNC, D3DCMP_NEVER);
         }},
        {"culling", false,
         [](IDirect3DDevice8* d, IDirect3DTexture8*) { d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW); }},
        {"blending", false,
         [](IDirect3DDevice8* d, IDirect3DTexture8*) {
             d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
             d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
             d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
         }},
        {"colour writes", false,
         [](IDirect3DDevice8* d, IDirect3DTexture8*) {
             d->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED);
         }},
        {"viewport", false,
         [](IDirect3DDevice8* d, IDirect3DTexture8*) {
             const D3DVIEWPORT8 viewport = {0, 0, 150, 300, 0.0f, 1.0f};
             d->SetViewport(&viewport);
         }},
        {"texture", false, [](IDirect3DDevice8* d, IDirect3DTexture8* other) { d->SetTexture(0, other); }},
        {"stage operation", false,
         [](IDirect3DDevice8* d, IDirect3DTexture8*) {
             d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
         }},
        {"alpha test", false,
         [](IDirect3DDevice8* d, IDirect3DTexture8*) {
             d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
             d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_NEVER);
         }},
        {"addressing", false,
         [](IDirect3DDevice8* d, IDirect3DTexture8*) {
             d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
         }},
        {"vertex format", false,
         [](IDirect3DDevice8* d, IDirect3DTexture8*) { d->SetVertexShader(kScreenFvf); }},
        {"world transform", true,
         [](IDirect3DDevice8* d, IDirect3DTexture8*) {
             D3DMATRIX world = {};
             world._11 = world._22 = world._33 = world._44 = 1.0f;
             world._41 = 0.5f;  // half the screen to the right
             d->SetTransform(D3DTS_WORLD, &world);
         }},
    };
    device->SetTexture(0, texture);
    for (const Case& c : cases) {
        device->SetVertexShader(c.clipSpace ? kClipFvf : kTexturedScreenFvf);
        const std::vector<DWORD> unchanged = Draw(c, Path::unchanged);
        const std::vector<DWORD> setCalls = Draw(c, Path::setCalls);
        const std::vector<DWORD> block = Draw(c, Path::block);
        ASSERT_FALSE(unchanged.empty()) << "the front buffer could not be read";
        EXPECT_NE(setCalls, unchanged) << c.name << ": the case changes nothing it could catch";
        EXPECT_EQ(block, setCalls) << c.name;
    }
}

}  // namespace
