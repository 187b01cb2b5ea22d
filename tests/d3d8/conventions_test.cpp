// Direct3D's conventions where OpenGL's differ: row vectors, clip-space depth 0..1, texture row 0
// at the top, integer pixel centres of pre-transformed vertices, the default viewport, clockwise
// front faces.
#include <cmath>
#include <cstring>

#include "gl_device_fixture.h"

namespace {

D3DMATRIX Identity() {
    D3DMATRIX m = {};
    m._11 = m._22 = m._33 = m._44 = 1;
    return m;
}

D3DMATRIX Translation(float x, float y, float z) {
    D3DMATRIX m = Identity();
    m._41 = x;
    m._42 = y;
    m._43 = z;
    return m;
}

D3DMATRIX Scaling(float s) {
    D3DMATRIX m = Identity();
    m._11 = m._22 = m._33 = s;
    return m;
}

constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kBlue = 0xFF0000FF;

class ConventionsTest : public DisplaySizedDeviceTest {
protected:
    void SetUp() override {
        DisplaySizedDeviceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
    }

    // A square of half-size h around (x, y, z) in model space.
    void DrawSquare(float x, float y, float z, float h, DWORD color) {
        const ColorVertex v[6] = {{x - h, y - h, z, color}, {x - h, y + h, z, color},
                                  {x + h, y + h, z, color}, {x - h, y - h, z, color},
                                  {x + h, y + h, z, color}, {x + h, y - h, z, color}};
        DrawColorTriangles(v, 2);
    }

    // The pixel that clip-space (x, y) lands on with the default viewport.
    int PixelX(float x) const { return static_cast<int>((x + 1) / 2 * static_cast<float>(width)); }
    int PixelY(float y) const { return static_cast<int>((1 - y) / 2 * static_cast<float>(height)); }
};

// Points are row vectors multiplied on the left: v * World * View * Projection, with the
// translation in the fourth row; a column-vector reading moves the square elsewhere.
TEST_F(ConventionsTest, TransformsApplyAsRowVectorsInWorldViewProjectionOrder) {
    struct Case {
        const char* name;
        D3DMATRIX world, view, projection;
        float centreX, centreY;  // where the square's centre lands, in clip space
        float wrongX, wrongY;    // where a column-vector reading or the reversed product puts it
    };
    const Case cases[] = {
        {"translation in the fourth row", Translation(0.5f, -0.25f, 0), Identity(), Identity(), 0.5f, -0.25f,
         0, 0},
        {"world before view", Scaling(2), Translation(0.25f, 0, 0), Identity(), 0.25f, 0, 0.5f, 0},
        {"view before projection", Identity(), Translation(0.1f, 0, 0), Scaling(2), 0.2f, 0, 0.1f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->SetTransform(D3DTS_WORLD, &c.world);
        device->SetTransform(D3DTS_VIEW, &c.view);
        device->SetTransform(D3DTS_PROJECTION, &c.projection);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
        device->BeginScene();
        DrawSquare(0, 0, 0.5f, 0.02f, kRed);
        device->EndScene();
        Picture picture = PresentAndRead();
        ASSERT_EQ(picture.width, width);
        EXPECT_EQ(picture.Rgb(PixelX(c.centreX), PixelY(c.centreY)), 0xFF0000u);
        EXPECT_EQ(picture.Rgb(PixelX(c.wrongX), PixelY(c.wrongY)), 0u);
    }
}

// Clip-space depth runs 0..1: depth 0 (the near plane) is drawn, anything in front of it and
// anything beyond 1 (the far plane) is clipped, and the depth buffer holds z itself.
TEST_F(ConventionsTest, ClipSpaceDepthRunsFromZeroToOne) {
    const D3DMATRIX identity = Identity();
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &identity);
    struct Case {
        float z;
        bool drawn;
    };
    const Case cases[] = {{-0.05f, false}, {0.0f, true}, {0.5f, true}, {0.995f, true}, {1.05f, false}};
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
    device->BeginScene();
    for (int i = 0; i < 5; ++i) DrawSquare(-0.8f + 0.4f * static_cast<float>(i), 0, cases[i].z, 0.1f, kRed);
    device->EndScene();
    Picture picture = PresentAndRead();
    ASSERT_EQ(picture.width, width);
    for (int i = 0; i < 5; ++i) {
        const int x = PixelX(-0.8f + 0.4f * static_cast<float>(i));
        EXPECT_EQ(picture.Rgb(x, height / 2) == 0xFF0000u, cases[i].drawn) << "z = " << cases[i].z;
    }

    // The depth buffer compares z itself: after a clear to 0.5, z 0.4 passes LESS and 0.6 fails.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 0.5f, 0);
    device->BeginScene();
    DrawSquare(-0.5f, 0, 0.4f, 0.1f, kRed);
    DrawSquare(0.5f, 0, 0.6f, 0.1f, kBlue);
    device->EndScene();
    picture = PresentAndRead();
    EXPECT_EQ(picture.Rgb(PixelX(-0.5f), height / 2), 0xFF0000u);
    EXPECT_EQ(picture.Rgb(PixelX(0.5f), height / 2), 0u);
}

// A perspective projection built as D3DXMatrixPerspectiveFovLH builds it: a point at the near plane
// is visible, one just in front of it or beyond the far plane is not.
TEST_F(ConventionsTest, PerspectiveNearAndFarPlanesClipAsDirect3DDoes) {
    const float nearPlane = 1.0f;
    const float farPlane = 10.0f;
    D3DMATRIX projection = {};
    projection._11 = 1;
    projection._22 = 1;
    projection._33 = farPlane / (farPlane - nearPlane);
    projection._34 = 1;
    projection._43 = -nearPlane * farPlane / (farPlane - nearPlane);
    const D3DMATRIX identity = Identity();
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    struct Case {
        float z;
        bool drawn;
    };
    const Case cases[] = {{0.95f, false}, {1.001f, true}, {9.9f, true}, {10.5f, false}};
    for (const Case& c : cases) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
        device->BeginScene();
        // Scaled with z so that every square covers the same part of the screen.
        DrawSquare(0, 0, c.z, 0.1f * c.z, kRed);
        device->EndScene();
        Picture picture = PresentAndRead();
        ASSERT_EQ(picture.width, width);
        EXPECT_EQ(picture.Rgb(width / 2, height / 2) == 0xFF0000u, c.drawn) << "z = " << c.z;
    }
}

// Texture row 0 (the first row in locked memory) is v = 0, the top of a quad whose top vertices
// have v = 0; drawn from a vertex buffer with the sphere's vertex format (XYZ | TEX1).
TEST_F(ConventionsTest, TextureRowZeroIsAtTheTop) {
    // Right column: yellow over green.
    IDirect3DTexture8* texture = CreateFilledTexture(2, 2, 1, D3DFMT_A8R8G8B8, [](UINT, UINT x, UINT y) {
        return x == 0 ? (y == 0 ? kRed : kBlue) : (y == 0 ? 0xFFFFFF00 : 0xFF00FF00);
    });
    ASSERT_NE(texture, nullptr);

    struct TexturedVertex {
        float x, y, z, u, v;
    };
    const TexturedVertex strip[4] = {{-0.5f, 0.5f, 0.5f, 0, 0},
                                     {0.5f, 0.5f, 0.5f, 1, 0},
                                     {-0.5f, -0.5f, 0.5f, 0, 1},
                                     {0.5f, -0.5f, 0.5f, 1, 1}};
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(sizeof strip, 0, D3DFVF_XYZ | D3DFVF_TEX1, D3DPOOL_DEFAULT, &buffer),
              D3D_OK);
    BYTE* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, sizeof strip, &data, 0), D3D_OK);
    std::memcpy(data, strip, sizeof strip);
    ASSERT_EQ(buffer->Unlock(), D3D_OK);

    const D3DMATRIX identity = Identity();
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &identity);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
    device->BeginScene();
    device->SetTexture(0, texture);
    device->SetStreamSource(0, buffer, sizeof strip[0]);
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_TEX1);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    device->EndScene();
    device->SetStreamSource(0, nullptr, 0);
    device->SetTexture(0, nullptr);
    Picture picture = PresentAndRead();
    ASSERT_EQ(picture.width, width);
    EXPECT_EQ(picture.Rgb(PixelX(-0.25f), PixelY(0.25f)), 0xFF0000u) << "top left";
    EXPECT_EQ(picture.Rgb(PixelX(0.25f), PixelY(0.25f)), 0xFFFF00u) << "top right";
    EXPECT_EQ(picture.Rgb(PixelX(-0.25f), PixelY(-0.25f)), 0x0000FFu) << "bottom left";
    EXPECT_EQ(picture.Rgb(PixelX(0.25f), PixelY(-0.25f)), 0x00FF00u) << "bottom right";
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(texture->Release(), 0u);
}

// Pre-transformed vertices put pixel centres at integer coordinates: a pixel is covered when its
// integer position lies inside the quad, the top and left edges included (OpenGL's centres lie
// half a pixel further on).
TEST_F(ConventionsTest, PretransformedQuadsCoverThePixelsWhoseIntegerCentresTheyHold) {
    UseScreenSpaceStates();
    struct Case {
        float left, top, right, bottom;
        int x, y, w, h;  // the pixels covered
    };
    const Case cases[] = {
        {10, 10, 11, 11, 10, 10, 1, 1},
        {0, 0, 1, 1, 0, 0, 1, 1},
        {9.5f, 9.5f, 10.5f, 10.5f, 10, 10, 1, 1},
        {10.25f, 20.25f, 11.25f, 21.25f, 11, 21, 1, 1},
        {200, 300, 204, 303, 200, 300, 4, 3},
        {99.6f, 49.6f, 101.4f, 50.4f, 100, 50, 2, 1},
        {static_cast<float>(width - 1), static_cast<float>(height - 1), static_cast<float>(width),
         static_cast<float>(height), width - 1, height - 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "quad " << c.left << "," << c.top << " - " << c.right << "," << c.bottom);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
        device->BeginScene();
        FillRect(c.left, c.top, c.right, c.bottom, kRed);
        device->EndScene();
        Picture picture = PresentAndRead();
        ASSERT_EQ(picture.width, width);
        EXPECT_EQ(picture.Count(c.x, c.y, c.x + c.w, c.y + c.h, 0xFF0000), c.w * c.h);
        EXPECT_EQ(picture.Count(0, 0, width, height, 0xFF0000), c.w * c.h) << "pixels outside the quad";
    }
}

// The default viewport is the whole back buffer with depth 0..1; a clip-space quad fills it to
// every corner, and a smaller viewport counts its rows from the top.
TEST_F(ConventionsTest, DefaultViewportIsTheWholeBackBuffer) {
    D3DVIEWPORT8 viewport = {};
    ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.X, 0u);
    EXPECT_EQ(viewport.Y, 0u);
    EXPECT_EQ(viewport.Width, static_cast<DWORD>(width));
    EXPECT_EQ(viewport.Height, static_cast<DWORD>(height));
    EXPECT_EQ(viewport.MinZ, 0.0f);
    EXPECT_EQ(viewport.MaxZ, 1.0f);

    const D3DMATRIX identity = Identity();
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &identity);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
    device->BeginScene();
    DrawSquare(0, 0, 0.5f, 1.0f, kRed);
    device->EndScene();
    Picture picture = PresentAndRead();
    ASSERT_EQ(picture.width, width);
    EXPECT_EQ(picture.Count(0, 0, width, height, 0xFF0000), width * height);

    // The top-left quarter as the viewport: a quad filling it lands at the top-left.
    const D3DVIEWPORT8 quarter = {0, 0, static_cast<DWORD>(width / 2), static_cast<DWORD>(height / 2), 0, 1};
    ASSERT_EQ(device->SetViewport(&quarter), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1, 0);  // Clear keeps to the viewport
    device->BeginScene();
    DrawSquare(0, 0, 0.5f, 0.5f, kRed);
    device->EndScene();
    ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
    picture = PresentAndRead();
    EXPECT_EQ(picture.Rgb(width / 4, height / 4), 0xFF0000u);
    EXPECT_EQ(picture.Rgb(width / 16, height / 16), 0x0000FFu);
    EXPECT_EQ(picture.Rgb(width * 3 / 4, height * 3 / 4), 0xFF0000u) << "the earlier frame, not cleared";
}

// Front faces are clockwise on the screen; CULLMODE CCW (the default) drops counter-clockwise
// ones, CW drops clockwise ones, NONE keeps both.
TEST_F(ConventionsTest, CullModesFollowClockwiseFrontFaces) {
    const D3DMATRIX identity = Identity();
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &identity);
    // Left: clockwise as seen on the screen (y up in clip space); right: counter-clockwise.
    const ColorVertex triangles[6] = {{-0.8f, -0.5f, 0.5f, kRed}, {-0.5f, 0.5f, 0.5f, kRed},
                                      {-0.2f, -0.5f, 0.5f, kRed}, {0.2f, -0.5f, 0.5f, kRed},
                                      {0.8f, -0.5f, 0.5f, kRed},  {0.5f, 0.5f, 0.5f, kRed}};
    struct Case {
        DWORD mode;
        bool clockwiseDrawn, counterClockwiseDrawn;
    };
    const Case cases[] = {{D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true}};
    for (const Case& c : cases) {
        device->SetRenderState(D3DRS_CULLMODE, c.mode);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
        device->BeginScene();
        DrawColorTriangles(triangles, 2);
        device->EndScene();
        Picture picture = PresentAndRead();
        ASSERT_EQ(picture.width, width);
        EXPECT_EQ(picture.Rgb(PixelX(-0.5f), PixelY(-0.2f)) == 0xFF0000u, c.clockwiseDrawn)
            << "mode " << c.mode;
        EXPECT_EQ(picture.Rgb(PixelX(0.5f), PixelY(-0.2f)) == 0xFF0000u, c.counterClockwiseDrawn)
            << "mode " << c.mode;
    }
}

}  // namespace
