// BuildSphereVertices: the latitude bands of interleaved strip vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "display/sphere.h"

namespace {

// Runs BuildSphereVertices into buffers prefilled with a value no unit sphere can hold, then
// checks how many vertices were written and what they contain. Build makes the buffer and Written
// counts the changed part. The tests share one layout: band i starts at i * (segments + 1) * 2,
// and column j has its lower vertex at 2 * j from there and its upper one right after it. Bands
// climb from the south pole to the north pole.
const float sentinel = -1234.5f;

std::vector<SphereVertex> Build(int rings, int segments, size_t room) {
    std::vector<SphereVertex> vertices(room, SphereVertex{sentinel, sentinel, sentinel, sentinel, sentinel});
    BuildSphereVertices(rings, segments, vertices.data());
    return vertices;
}

// The count ends at the first untouched vertex; everything after it has to be untouched too, so a
// gap or a stray write further on fails the test.
size_t Written(const std::vector<SphereVertex>& vertices) {
    size_t count = 0;
    while (count < vertices.size() && vertices[count].x != sentinel) ++count;
    for (size_t i = count; i < vertices.size(); ++i) EXPECT_EQ(vertices[i].x, sentinel) << i;
    return count;
}

}  // namespace

TEST(Sphere, TwentyBandsOfFortySegmentsFillExactly1640Vertices) {
    // 20 * 41 * 2 = 1640; the other 60 vertices are there to show a write past the end.
    const auto vertices = Build(20, 40, 1700);
    EXPECT_EQ(Written(vertices), 1640u);

    const SphereVertex& first = vertices[0];  // south pole, column 0
    EXPECT_EQ(first.x, 0.0f);
    EXPECT_NEAR(first.y, -1.0f, 1e-6f);
    EXPECT_NEAR(first.z, 0.0f, 1e-6f);
    EXPECT_EQ(first.tu, 0.0f);
    EXPECT_EQ(first.tv, 1.0f);

    const SphereVertex& last = vertices[1639];  // north pole, last column
    EXPECT_NEAR(last.x, 0.0f, 1e-6f);
    EXPECT_NEAR(last.y, 1.0f, 1e-6f);
    EXPECT_NEAR(last.z, 0.0f, 1e-6f);
    EXPECT_EQ(last.tu, 1.0f);
    EXPECT_NEAR(last.tv, 0.0f, 1e-6f);
}

TEST(Sphere, BandsMeetWithoutGapsAndTheTextureWrapsOnce) {
    const int rings = 20, segments = 40, columns = segments + 1;
    const auto v = Build(rings, segments, size_t(rings) * columns * 2);
    for (int i = 0; i + 1 < rings; ++i) {
        for (int j = 0; j <= segments; ++j) {
            // For band 0 and column 3 this compares vertex 7 with vertex 82 + 6 = 88.
            const SphereVertex& upper = v[size_t(i) * columns * 2 + 2 * j + 1];
            const SphereVertex& lower = v[size_t(i + 1) * columns * 2 + 2 * j];
            SCOPED_TRACE(testing::Message() << "band " << i << " column " << j);
            EXPECT_NEAR(upper.x, lower.x, 1e-6f);
            EXPECT_NEAR(upper.y, lower.y, 1e-6f);
            EXPECT_NEAR(upper.z, lower.z, 1e-6f);
            EXPECT_EQ(upper.tu, lower.tu);
            EXPECT_NEAR(upper.tv, lower.tv, 1e-6f);
        }
    }
    for (int i = 0; i < rings; ++i) {
        const SphereVertex* band = &v[size_t(i) * columns * 2];
        for (int row = 0; row < 2; ++row) {
            const SphereVertex& seamStart = band[row];
            // Columns 0 and 40 are the same point on the sphere but two vertices, since the
            // texture needs tu 0 at one and 1 at the other.
            const SphereVertex& seamEnd = band[2 * segments + row];
            EXPECT_EQ(seamStart.x, 0.0f);
            EXPECT_GE(seamStart.z, -1e-6f);
            EXPECT_NEAR(seamEnd.x, seamStart.x, 1e-6f);
            EXPECT_NEAR(seamEnd.z, seamStart.z, 1e-6f);
            EXPECT_EQ(seamStart.tu, 0.0f);
            EXPECT_EQ(seamEnd.tu, 1.0f);
        }
        // A quarter turn from +z reaches +x: longitude grows from +z towards +x.
        const SphereVertex& quarter = band[2 * (segments / 4)];
        // Near a pole x shrinks towards zero and says nothing about direction; band 0, whose lower
        // row is the pole itself, is skipped here.
        if (std::fabs(quarter.y) < 0.99f) {
            EXPECT_GT(quarter.x, 0.0f);
            EXPECT_NEAR(quarter.z, 0.0f, 1e-6f);
        }
        EXPECT_NEAR(band[0].tv, 1.0f - float(i) / rings, 1e-6f);
        EXPECT_NEAR(band[1].tv, 1.0f - float(i + 1) / rings, 1e-6f);
    }
}

TEST(Sphere, EveryVertexLiesOnTheUnitSphere) {
    for (auto [rings, segments] : {std::pair{20, 40}, std::pair{7, 3}, std::pair{1, 1}}) {
        // The room is exact, so a vertex left unwritten would still hold the sentinel and fail the
        // sum.
        const auto v = Build(rings, segments, size_t(rings) * (segments + 1) * 2);
        for (const SphereVertex& p : v) {
            EXPECT_NEAR(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f, 2e-6f);
            EXPECT_GE(p.tu, 0.0f);
            EXPECT_LE(p.tu, 1.0f);
            EXPECT_GE(p.tv, -1e-6f);
            EXPECT_LE(p.tv, 1.0f);
        }
    }
}

TEST(Sphere, NoBandsWriteNothing) {
    for (int rings : {0, -1, -20}) {
        EXPECT_EQ(Written(Build(rings, 40, 16)), 0u) << rings;
    }
}

TEST(Sphere, NoSegmentsWriteOneColumnOnTheMeridian) {
    const auto v = Build(4, 0, 16);
    ASSERT_EQ(Written(v), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(v[i].x, 0.0f);
        EXPECT_EQ(v[i].tu, 0.0f);
        // A division by the zero segment count would show up here, or in tu above, as a NaN or an
        // infinity.
        EXPECT_TRUE(std::isfinite(v[i].y) && std::isfinite(v[i].z) && std::isfinite(v[i].tv));
    }
    EXPECT_NEAR(v[0].y, -1.0f, 1e-6f);
    EXPECT_NEAR(v[7].y, 1.0f, 1e-6f);
}
