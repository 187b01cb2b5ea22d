// Draws from the stream source one after the other, as the sphere's strips are drawn: whatever is
// set between two of them (a state, a texture, the vertex format, the stream, a transform, the
// stream's vertices) applies to the second only, a draw with nothing set before it draws its own
// vertices with the same state, and every draw of a long run of them reaches the picture.
#include <cstring>
#include <functional>
#include <vector>

#include "gl_device_fixture.h"

namespace {

class StreamDrawsTest : public ScreenSpaceDeviceTest {
protected:
    void TearDown() override {
        if (device != nullptr) {
            device->SetTexture(0, nullptr);
            device->SetStreamSource(0, nullptr, 0);
        }
        for (IUnknown* object : objects) EXPECT_EQ(object->Release(), 0u);
        ScreenSpaceDeviceTest::TearDown();
    }

    template <typename Vertex, size_t count>
    IDirect3DVertexBuffer8* MakeBuffer(const Vertex (&vertices)[count], DWORD fvf) {
        IDirect3DVertexBuffer8* buffer = nullptr;
        EXPECT_EQ(device->CreateVertexBuffer(sizeof vertices, 0, fvf, D3DPOOL_DEFAULT, &buffer), D3D_OK);
        if (buffer == nullptr) return nullptr;
        BYTE* locked = nullptr;
        EXPECT_EQ(buffer->Lock(0, 0, &locked, 0), D3D_OK);
        if (locked != nullptr) std::memcpy(locked, vertices, sizeof vertices);
        EXPECT_EQ(buffer->Unlock(), D3D_OK);
        objects.push_back(buffer);
        return buffer;
    }

    // A texture of two texels side by side.
    IDirect3DTexture8* MakeTexture(DWORD left, DWORD right) {
        IDirect3DTexture8* made = CreateFilledTexture(
            2, 1, 1, D3DFMT_A8R8G8B8, [&](UINT, UINT x, UINT) { return x == 0 ? left : right; });
        if (made != nullptr) objects.push_back(made);
        return made;
    }

    std::vector<IUnknown*> objects;
};

// One textured quad of pixels [left, left + 50) x [0, 50), all its texture coordinates (u, 0.5).
void Quad(float left, float u, TexturedScreenVertex* out) {
    const float right = left + 50;
    out[0] = {left, 0, 0, 1, 0xFF0000FF, u, 0.5f};
    out[1] = {right, 0, 0, 1, 0xFF0000FF, u, 0.5f};
    out[2] = {left, 50, 0, 1, 0xFF0000FF, u, 0.5f};
    out[3] = {right, 50, 0, 1, 0xFF0000FF, u, 0.5f};
}

// The first draw shows the right texel (green); what is set after it decides the second draw.
TEST_F(StreamDrawsTest, WhatIsSetBetweenTwoDrawsAppliesToTheSecond) {
    // Quads at x 0, 50 and 100; the third one's u lies beyond the texture's edge.
    TexturedScreenVertex vertices[12];
    Quad(0, 0.75f, &vertices[0]);
    Quad(50, 0.75f, &vertices[4]);
    Quad(100, 1.25f, &vertices[8]);
    IDirect3DVertexBuffer8* buffer = MakeBuffer(vertices, kTexturedScreenFvf);
    for (TexturedScreenVertex& vertex : vertices) vertex.u = 0.25f;
    IDirect3DVertexBuffer8* leftTexels = MakeBuffer(vertices, kTexturedScreenFvf);
    IDirect3DTexture8* redGreen = MakeTexture(0xFFFF0000, 0xFF00FF00);
    IDirect3DTexture8* magenta = MakeTexture(0xFFFF00FF, 0xFFFF00FF);
    Quad(0, 0.75f, &vertices[0]);
    Quad(50, 0.75f, &vertices[4]);
    IDirect3DVertexBuffer8* rewritten = MakeBuffer(vertices, kTexturedScreenFvf);
    ASSERT_TRUE(buffer && leftTexels && redGreen && magenta && rewritten);
    constexpr UINT stride = sizeof(TexturedScreenVertex);

    struct Case {
        const char* name;
        std::function<void()> change;
        UINT startVertex;
        DWORD expected;                     // the second quad's colour
        std::function<void()> before = {};  // set before the first draw too
    };
    const Case cases[] = {
        {"nothing set", [] {}, 4, 0x00FF00},
        {"nothing set, wrapped texture coordinates", [] {}, 8, 0xFF0000},
        {"the stage's colour operation",
         [&] { device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2); }, 4, 0x0000FF},
        {"the alpha test",
         [&] {
             device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
             device->SetRenderState(D3DRS_ALPHAREF, 0xFF);
             device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESS);
         },
         4, 0x000000},
        // The same shading program as the first draw's, with another value of one of its inputs.
        {"the alpha test's reference value", [&] { device->SetRenderState(D3DRS_ALPHAREF, 0xFF); }, 4,
         0x000000,
         [&] {
             device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
             device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
         }},
        {"another texture", [&] { device->SetTexture(0, magenta); }, 4, 0xFF00FF},
        // With no texture the stage passes the diffuse colour on.
        {"no texture", [&] { device->SetTexture(0, nullptr); }, 4, 0x0000FF},
        // Pre-transformed vertices stay where they are in the back buffer.
        {"a viewport that starts at the second quad",
         [&] {
             const D3DVIEWPORT8 right = {50, 0, static_cast<DWORD>(width - 50), static_cast<DWORD>(height),
                                         0,  1};
             device->SetViewport(&right);
         },
         4, 0x00FF00},
        {"clamped texture addressing",
         [&] { device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP); }, 8, 0x00FF00},
        {"blending that keeps the target",
         [&] {
             device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
             device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
             device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
         },
         4, 0x000000},
        {"wireframe", [&] { device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME); }, 4, 0x000000},
        // Without texture coordinates a vertex samples at (0, 0): the left texel.
        {"a vertex format without texture coordinates", [&] { device->SetVertexShader(kScreenFvf); }, 4,
         0xFF0000},
        {"another stream source", [&] { device->SetStreamSource(0, leftTexels, stride); }, 4, 0xFF0000},
        // The first draw was made with the vertices as they were: it keeps the right texel.
        {"the stream's vertices rewritten",
         [&] {
             BYTE* locked = nullptr;
             ASSERT_EQ(rewritten->Lock(0, 0, &locked, 0), D3D_OK);
             for (int i = 0; i < 12; ++i) reinterpret_cast<TexturedScreenVertex*>(locked)[i].u = 0.25f;
             EXPECT_EQ(rewritten->Unlock(), D3D_OK);
         },
         4, 0xFF0000, [&] { device->SetStreamSource(0, rewritten, stride); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->SetTexture(0, redGreen);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
        device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        device->SetRenderState(D3DRS_ALPHAREF, 0);
        device->SetVertexShader(kTexturedScreenFvf);
        device->SetStreamSource(0, buffer, stride);
        const D3DVIEWPORT8 whole = {0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 1};
        device->SetViewport(&whole);
        if (c.before) c.before();

        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
        device->BeginScene();
        EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        c.change();
        EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, c.startVertex, 2), D3D_OK);
        device->EndScene();
        Picture picture = PresentAndRead();
        ASSERT_GE(picture.width, 150);
        EXPECT_EQ(picture.Rgb(25, 25), 0x00FF00u) << "first quad";
        // Off the quad's diagonal, which the wireframe draws.
        const int second = static_cast<int>(c.startVertex / 4) * 50 + 12;
        EXPECT_EQ(picture.Rgb(second, 25), c.expected) << std::hex << picture.Rgb(second, 25);
        // Only the quads drawn have colour.
        const int untouched = c.startVertex == 4 ? 125 : 75;
        EXPECT_EQ(picture.Rgb(untouched, 25), 0x000000u);
    }
}

// More draws in a row than any batch of them holds, with the primitive type changing in the
// middle: every quad drawn is in the picture, and only those.
TEST_F(StreamDrawsTest, EveryDrawOfALongRunReachesThePicture) {
    constexpr int strips = 80;  // 10 x 10 pixel quads, 20 to a row
    std::vector<ScreenVertex> vertices;
    auto corner = [&](int quad, int dx, int dy) {
        const float x = static_cast<float>(quad % 20 * 10 + dx * 10);
        const float y = static_cast<float>(quad / 20 * 20 + dy * 10);
        vertices.push_back({x, y, 0, 1, 0xFFFFFFFF});
    };
    for (int quad = 0; quad < strips; ++quad) {
        corner(quad, 0, 0), corner(quad, 1, 0), corner(quad, 0, 1), corner(quad, 1, 1);
    }
    // One more quad as a triangle list, on the row below the strips.
    for (int index : {0, 1, 2, 1, 3, 2}) corner(strips, index & 1, index >> 1);
    IDirect3DVertexBuffer8* buffer = nullptr;
    const UINT size = static_cast<UINT>(vertices.size() * sizeof vertices[0]);
    ASSERT_EQ(device->CreateVertexBuffer(size, 0, kScreenFvf, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    objects.push_back(buffer);
    BYTE* locked = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &locked, 0), D3D_OK);
    std::memcpy(locked, vertices.data(), size);
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
    device->SetVertexShader(kScreenFvf);
    device->SetStreamSource(0, buffer, sizeof(ScreenVertex));

    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    device->BeginScene();
    for (int quad = 0; quad < strips; ++quad) {
        if (quad == strips / 2) {
            EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, strips * 4, 2), D3D_OK);
        }
        EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, static_cast<UINT>(quad * 4), 2), D3D_OK);
    }
    device->EndScene();
    Picture picture = PresentAndRead();
    ASSERT_GE(picture.width, 200);
    ASSERT_GE(picture.height, 100);
    for (int quad = 0; quad <= strips; ++quad) {
        const int left = quad % 20 * 10, top = quad / 20 * 20;
        EXPECT_EQ(picture.Count(left, top, left + 10, top + 10, 0xFFFFFF), 100) << "quad " << quad;
        EXPECT_EQ(picture.Count(left, top + 10, left + 10, top + 20, 0x000000), 100) << "below quad " << quad;
    }
}

// A world matrix set between two draws of the same vertices moves the second one only.
TEST_F(StreamDrawsTest, WorldMatrixSetBetweenTwoDrawsMovesTheSecond) {
    // Clip space through identity view and projection: the top left eighth of the picture.
    const ColorVertex quad[4] = {{-1.0f, 1.0f, 0.5f, 0xFFFFFF00},
                                 {-0.5f, 1.0f, 0.5f, 0xFFFFFF00},
                                 {-1.0f, 0.5f, 0.5f, 0xFFFFFF00},
                                 {-0.5f, 0.5f, 0.5f, 0xFFFFFF00}};
    IDirect3DVertexBuffer8* buffer = MakeBuffer(quad, kColorFvf);
    ASSERT_NE(buffer, nullptr);
    D3DMATRIX identity = {};
    for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
    D3DMATRIX shifted = identity;
    shifted.m[3][0] = 1.0f;  // one unit right: half the picture's width
    for (D3DTRANSFORMSTATETYPE state : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION}) {
        device->SetTransform(state, &identity);
    }
    device->SetVertexShader(kColorFvf);
    device->SetStreamSource(0, buffer, sizeof quad[0]);

    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        device->SetTransform(D3DTS_WORLD, &identity);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
        device->BeginScene();
        EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        device->SetTransform(D3DTS_WORLD, &shifted);
        EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        device->EndScene();
        Picture picture = PresentAndRead();
        ASSERT_GT(picture.width, 0);
        const int y = picture.height / 8;
        EXPECT_EQ(picture.Rgb(picture.width / 8, y), 0xFFFF00u) << "first draw";
        EXPECT_EQ(picture.Rgb(picture.width * 3 / 8, y), 0x000000u) << "between the two";
        EXPECT_EQ(picture.Rgb(picture.width * 5 / 8, y), 0xFFFF00u) << "second draw";
    }
}

}  // namespace
