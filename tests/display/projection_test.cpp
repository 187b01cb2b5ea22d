// SetProjection: the left-handed perspective of the drawing area, and a zero height; the projection
// matrix written whole.
#include <d3dx8.h>

#include <cmath>

#include "display_fixture.h"
#include "test_device.h"

// Opens a device into the display globals, which SetProjection draws on, and reads the resulting
// matrix back from the recording device.
class Projection : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The fake only needs a non-null window; the projection does not follow the back buffer.
        ASSERT_EQ(
            test_support::OpenDevice(HWND(this), {}, &direct3d, &device, D3DCREATE_HARDWARE_VERTEXPROCESSING),
            D3D_OK);
        // Drops the calls made while opening the device, so a test can compare the whole call list
        // with what SetProjection did.
        fake::ClearCalls();
    }
    // Both globals are released and nulled before the check for leftover objects, and the base
    // class is torn down last.
    void TearDown() override {
        device->Release();
        device = nullptr;
        direct3d->Release();
        direct3d = nullptr;
        ExpectAllReleased();
        DisplayTest::TearDown();
    }

    // Returns the matrix of the latest transform. An ASSERT cannot be used in a function that
    // returns a value, so an empty list is reported with EXPECT and answered with a zero matrix
    // instead of calling back() on nothing.
    static D3DMATRIX LastProjection() {
        const auto& transforms = fake::Transforms();
        EXPECT_FALSE(transforms.empty());
        if (transforms.empty()) return D3DMATRIX{};
        EXPECT_EQ(transforms.back().state, D3DTS_PROJECTION);
        return transforms.back().matrix;
    }
};

TEST_F(Projection, ElementsFor800By600) {
    SetProjection(800, 600);
    EXPECT_EQ(Calls(), std::vector<std::string>{"SetTransform(D3DTS_PROJECTION)"});
    const D3DMATRIX m = LastProjection();
    // The cotangent of half of a 45 degree vertical angle. The horizontal scale is this divided by
    // the aspect: 2.4142134 / 1.3333333 = 1.8106601.
    const float yScale = 2.4142134f;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(testing::Message() << "m" << row + 1 << column + 1);
            float expected = 0.0f;
            if (row == 0 && column == 0) expected = yScale / (800.0f / 600.0f);
            if (row == 1 && column == 1) expected = yScale;
            // With near 0.1 and far 100, this is 100 / 99.9, and the -0.1001001 below is -0.1
            // times it. The 1 in the fourth column copies z into w, which makes the matrix
            // left-handed.
            if (row == 2 && column == 2) expected = 1.001001f;
            if (row == 2 && column == 3) expected = 1.0f;
            if (row == 3 && column == 2) expected = -0.1001001f;
            EXPECT_NEAR(m.m[row][column], expected, 2e-6f);
        }
    }
    EXPECT_NEAR(m._11, 1.8106601f, 2e-6f);
}

// D3DXMATRIX's constructor leaves the elements as they were, like the real one: the projection
// must write all sixteen, zeros included.
TEST(PerspectiveFovLH, WritesEveryElementOfAnUninitialisedMatrix) {
    D3DXMATRIX m;
    for (auto& row : m.m) {
        // NaN marks an element as unwritten: one that the function skips stays NaN and is caught
        // below.
        for (float& element : row) element = std::nanf("");
    }
    ASSERT_EQ(D3DXMatrixPerspectiveFovLH(&m, 0.785398185f, 4.0f / 3.0f, 0.1f, 100.0f), &m);
    int zeros = 0;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_FALSE(std::isnan(m.m[row][column])) << "m" << row + 1 << column + 1;
            zeros += m.m[row][column] == 0.0f ? 1 : 0;
        }
    }
    // Five of the sixteen elements carry values: the two scales, the two depth terms and the 1
    // that copies z into w.
    EXPECT_EQ(zeros, 11);
}

TEST_F(Projection, PointsAtNearAndFarPlanesMapToDepthZeroAndOne) {
    SetProjection(800, 600);
    const D3DMATRIX m = LastProjection();
    // At z = 0.1 the numerator is 0.1001001 - 0.1001001 = 0; at z = 100 it is 100.1001 - 0.1001 =
    // 100, divided by w' = 100.
    for (float z : {0.1f, 100.0f}) {
        // A row vector (0, 0, z, 1) times the matrix; depth is z' / w'.
        const float depth = (z * m._33 + m._43) / (z * m._34 + m._44);
        EXPECT_NEAR(depth, z < 1.0f ? 0.0f : 1.0f, 1e-5f);
    }
}

TEST_F(Projection, ZeroSizeKeepsAFiniteProjectionWithTheLastAspect) {
    // An aspect of 2, unlike the 4:3 used elsewhere, so falling back to a fixed 4:3 would fail the
    // comparison.
    SetProjection(1024, 512);
    const D3DMATRIX valid = LastProjection();
    // Taken directly, these sizes would give an infinite, an undefined and a zero aspect. The
    // calls follow one another, so the remembered aspect must also survive earlier zero sizes.
    for (auto [width, height] : {std::pair{1024, 0}, std::pair{0, 0}, std::pair{0, 512}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        SetProjection(width, height);
        const D3DMATRIX m = LastProjection();
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(std::isfinite(m.m[i / 4][i % 4]));
            EXPECT_FLOAT_EQ(m.m[i / 4][i % 4], valid.m[i / 4][i % 4]);
        }
    }
    // Checks the reference matrix itself, since the loop only shows that the later ones equal it.
    EXPECT_NEAR(valid._11, 2.4142134f / 2.0f, 2e-6f);
}
