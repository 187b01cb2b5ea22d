// Scene construction and teardown against the recording device: the order of its device calls,
// the sphere buffer, each failing step, what the destructor releases and the cursor.
#include <functional>
#include <optional>

#include "display/screen_font.h"
#include "display/sphere.h"
#include "display_fixture.h"

// Builds scenes on a fake Direct3D 8 device and checks them through its call log, live object
// counts and the captured message boxes. DisplayWithoutScene creates a display, throws away the
// scene that comes with it and empties the logs, so that what a test reads afterwards belongs to
// its own new Scene. Failure cases run through SceneFailures, which arranges one failing step per
// parameter, then checks how far the constructor got and that the destructor undoes it. The scene
// pointer is shared with the fixture, so tests that delete the scene set it back to null.
class SceneTest : public DisplayTest {
protected:
    // A display whose scene was deleted again, so that a test constructs its own.
    void DisplayWithoutScene(BYTE fullscreen = 0) {
        ASSERT_TRUE(Create(800, 600, 16, fullscreen));
        delete scene;
        scene = nullptr;
        fake::ClearCalls();
        headless::ClearMessageBoxes();
    }
};

TEST_F(SceneTest, ConstructionSetsUpTheDeviceThenBufferFontFiltersAndTexture) {
    DisplayWithoutScene();
    scene = new Scene;
    EXPECT_EQ(sceneFailed, 0);
    const std::vector<std::string> calls = Calls();
    // The 32800 bytes are 20 bands * 41 columns * 2 rows = 1640 vertices of five floats, 20 bytes
    // each.
    const std::vector<std::string> setup = {
        "SetTransform(D3DTS_PROJECTION)",
        "SetRenderState(D3DRS_CULLMODE,D3DCULL_NONE)",
        "SetRenderState(D3DRS_ZENABLE,D3DZB_TRUE)",
        "SetRenderState(D3DRS_ZFUNC,D3DCMP_LESS)",
        "SetTransform(D3DTS_VIEW)",
        "SetTransform(D3DTS_WORLD)",
        "CreateVertexBuffer(32800,0,D3DFVF_XYZ|D3DFVF_TEX1,D3DPOOL_DEFAULT)",
        "Lock(0,32800,0)",
        "Unlock()"};
    ASSERT_GE(calls.size(), setup.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + setup.size()), setup);

    const int filters = IndexOf("SetTextureStageState(0,D3DTSS_MINFILTER,D3DTEXF_LINEAR)");
    // The setup calls fill indexes 0 to 8, so an index above 9 leaves room for at least one font
    // call in between.
    ASSERT_GT(filters, int(setup.size()));
    EXPECT_EQ(calls[filters + 1], "SetTextureStageState(0,D3DTSS_MAGFILTER,D3DTEXF_LINEAR)");
    EXPECT_EQ(calls[filters + 2], "SetTextureStageState(0,D3DTSS_MIPFILTER,D3DTEXF_LINEAR)");
    // The font (its glyph texture) comes between the buffer and the filters, the Earth texture
    // (8 x 4 with its whole mip chain) after them.
    const int fontTexture = IndexOfPrefix("CreateTexture(");
    EXPECT_GT(fontTexture, int(setup.size()) - 1);
    EXPECT_LT(fontTexture, filters);
    EXPECT_GT(IndexOfPrefix("CreateTexture(8,4,", filters), filters);
    ASSERT_NE(scene->font, nullptr);
    EXPECT_NE(scene->font->font, nullptr);
    ASSERT_NE(scene->texture, nullptr);
    const auto levels = fake::TextureContents(scene->texture);
    // A full chain halves 8 x 4 down to a single pixel: 8 x 4, 4 x 2, 2 x 1, 1 x 1.
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[0].width, 8u);
    EXPECT_EQ(levels[0].height, 4u);
    EXPECT_TRUE(headless::MessageBoxes().empty());

    // The identity view and world matrices and the projection of the 800 x 600 client area.
    const auto& transforms = fake::Transforms();
    ASSERT_EQ(transforms.size(), 3u);
    EXPECT_NEAR(transforms[0].matrix._11, 2.4142134f * 600.0f / 800.0f, 2e-6f);
    for (int t = 1; t < 3; ++t) {
        // i walks the 16 entries row by row; the diagonal lies at 0, 5, 10 and 15, the multiples
        // of five.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(transforms[t].matrix.m[i / 4][i % 4], i % 5 == 0 ? 1.0f : 0.0f);
    }
}

TEST_F(SceneTest, BufferHoldsTheSphereAndTheMeterStartsFresh) {
    DisplayWithoutScene();
    scene = new Scene;
    ASSERT_NE(scene->vertexBuffer, nullptr);
    std::vector<SphereVertex> expected(1640);
    BuildSphereVertices(20, 40, expected.data());
    const std::vector<BYTE> bytes = fake::VertexBufferContents(scene->vertexBuffer);
    ASSERT_EQ(bytes.size(), 32800u);
    EXPECT_EQ(std::memcmp(bytes.data(), expected.data(), bytes.size()), 0);
    D3DVERTEXBUFFER_DESC desc = {};
    scene->vertexBuffer->GetDesc(&desc);
    // 0x102 is D3DFVF_XYZ (0x002) with D3DFVF_TEX1 (0x100): three position floats and one pair of
    // texture coordinates, the five floats of SphereVertex.
    EXPECT_EQ(desc.FVF, 0x102u);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(scene->rings, 20);
    EXPECT_EQ(scene->segments, 40);
    EXPECT_EQ(scene->frameSeconds, 0.005f);
    EXPECT_EQ(scene->displayedFps, 0.0f);
}

TEST_F(SceneTest, ProjectionUsesTheClientAreaWindowedAndTheSettingsInFullscreen) {
    for (BYTE fullscreen : {0, 1}) {
        SCOPED_TRACE(int(fullscreen));
        DisplayWithoutScene(fullscreen);
        // The settings now disagree with the 800 x 600 window, so the matrix tells which of them
        // was used: aspect 2.0 gives 1.2071, aspect 1.3333 gives 1.8107.
        Settings.width = 1000;
        Settings.height = 500;
        scene = new Scene;
        ASSERT_FALSE(fake::Transforms().empty());
        const float aspect = fullscreen ? 2.0f : 800.0f / 600.0f;
        EXPECT_NEAR(fake::Transforms()[0].matrix._11, 2.4142134f / aspect, 2e-6f);
        delete scene;
        scene = nullptr;
        DestroyDisplay();
    }
}

TEST_F(SceneTest, DestructorReleasesFontThenBufferThenTexture) {
    DisplayWithoutScene();
    scene = new Scene;
    // Copied out before the delete, since the scene's members cannot be read after it; the counts
    // below are asked for by these addresses.
    IDirect3DVertexBuffer8* buffer = scene->vertexBuffer;
    IDirect3DTexture8* texture = scene->texture;
    const int objectsBefore = fake::LiveObjects();
    fake::ClearCalls();
    delete scene;
    scene = nullptr;
    const std::vector<std::string> calls = Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[calls.size() - 2], "Release(vertexbuffer)");
    EXPECT_EQ(calls[calls.size() - 1], "Release(texture)");
    // The font's own releases (its glyph texture) come first.
    EXPECT_NE(std::find(calls.begin(), calls.end() - 2, "Release(texture)"), calls.end() - 2);
    EXPECT_EQ(fake::RefCount(buffer), 0u);
    EXPECT_EQ(fake::RefCount(texture), 0u);
    EXPECT_EQ(objectsBefore - fake::LiveObjects(), 3);  // buffer, Earth texture, glyph texture
    EXPECT_EQ(fake::LiveObjects(), 2);                  // the device and the Direct3D object
    EXPECT_EQ(fake::RefCount(device), 1u);
    EXPECT_EQ(fake::Errors(), std::vector<std::string>{});
}

// One way for construction to fail and the state it must leave. The steps run in the order buffer,
// font, filters, texture, so font implies buffer, and filters implies both.
struct SceneFailure {
    const char* name;
    std::function<void()> arrange;
    bool withoutTextureFile;
    bool buffer;   // the vertex buffer exists
    bool font;     // the D3DX font exists
    bool filters;  // the texture filters were set
    bool textureMissingBox;
};

class SceneFailures : public SceneTest,
                      public ::testing::WithParamInterface<std::tuple<SceneFailure, int>> {};

TEST_P(SceneFailures, RaiseSceneFailedAndStopWhereTheyHappen) {
    const auto& [c, english] = GetParam();
    DisplayWithoutScene(1);
    useEnglish = english;
    c.arrange();
    {
        // The optional lets one case alone swap the working directory; the block ends the swap as
        // soon as the constructor is done.
        std::optional<EmptyWorkingDirectory> noData;
        if (c.withoutTextureFile) noData.emplace();
        scene = new Scene;
    }
    EXPECT_EQ(sceneFailed, 1);
    EXPECT_EQ(scene->vertexBuffer != nullptr, c.buffer);
    // The ScreenFont may not exist at all, or exist without a D3DX font inside; both count as no
    // font.
    EXPECT_EQ(scene->font != nullptr && scene->font->font != nullptr, c.font);
    EXPECT_EQ(fake::CountCalls("SetTextureStageState") == 3, c.filters);
    EXPECT_EQ(scene->texture, nullptr);
    if (c.textureMissingBox) {
        ExpectBoxes({{MessageKey::TextureMissing, mainWindow}});
    } else {
        ExpectBoxes({});
    }
    // A failed construction has still hidden the cursor, so the destructor has to bring the count
    // back from -1 to 0.
    EXPECT_EQ(headless::CursorDisplayCount(), -1);
    delete scene;
    scene = nullptr;
    EXPECT_EQ(headless::CursorDisplayCount(), 0);
    EXPECT_EQ(fake::LiveObjects(), 2);
    EXPECT_EQ(fake::Errors(), std::vector<std::string>{});
}

// Four steps times two languages make eight tests. The first CreateTexture call belongs to the
// font's glyph texture, so failing it stops construction at the font, when the buffer already
// exists.
INSTANTIATE_TEST_SUITE_P(
    Steps, SceneFailures,
    ::testing::Combine(::testing::Values(SceneFailure{"VertexBuffer",
                                                      [] { fake::FailCall("CreateVertexBuffer"); }, false,
                                                      false, false, false, false},
                                         SceneFailure{"VertexBufferLock", [] { fake::FailCall("Lock"); },
                                                      false, true, false, false, false},
                                         SceneFailure{"Font", [] { fake::FailCall("CreateTexture", 1); },
                                                      false, true, false, false, false},
                                         SceneFailure{"TextureFile", [] {}, true, true, true, true, true}),
                       ::testing::Values(1, 0)),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores here, and each name must be unique,
        // as Font_English and Font_Slovak are.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_English" : "_Slovak");
    });

TEST_F(SceneTest, CursorIsHiddenForTheSceneLifeInFullscreenOnly) {
    ASSERT_TRUE(Create(800, 600, 16, 1));
    EXPECT_EQ(headless::CursorDisplayCount(), -1);
    TearDownForSwitch();  // deleted while still fullscreen: shown again
    EXPECT_EQ(headless::CursorDisplayCount(), 0);
    ASSERT_TRUE(Create(800, 600, 16, Settings.fullscreen));
    // TearDownForSwitch has turned the setting over from 1 to 0; the second one below turns it
    // back.
    EXPECT_EQ(Settings.fullscreen, 0);
    EXPECT_EQ(headless::CursorDisplayCount(), 0);
    TearDownForSwitch();
    // Still 0: a windowed scene did not hide the cursor, and showing it anyway would raise the
    // count to 1.
    EXPECT_EQ(headless::CursorDisplayCount(), 0);
    ASSERT_TRUE(Create(800, 600, 16, Settings.fullscreen));
    EXPECT_EQ(headless::CursorDisplayCount(), -1);
}
