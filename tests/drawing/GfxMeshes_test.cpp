// The unit meshes that the circle shapes are drawn on: counts, exact vertex
// values and index order.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "GfxMeshExpect.h"
#include "GfxProbe.h"

namespace {
using namespace GfxMeshExpect;
using Velko::GfxProbe;

float Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The sample angle k of a turn in 255 steps, as the meshes define it.
Vec3 Sample(int k) {
    const float angle = (static_cast<float>(k) * 6.2831855f) / 255.0f;
    return {std::sin(angle), std::cos(angle), 0};
}

constexpr int kSegmentsPerLoop = 255;
constexpr int kVerticesPerLoop = 2 * kSegmentsPerLoop;

TEST(CircleMesh, Has33LoopsOf255LineSegmentsWithVerticesOfTheirOwn) {
    const Velko::Mesh mesh = GfxProbe::CircleMesh();
    EXPECT_EQ(mesh.Name(), "CircleMesh");
    EXPECT_EQ(mesh.Topology(), MeshTopology::Lines);
    EXPECT_EQ(mesh.PrimitiveCount(), 8415);
    EXPECT_EQ(mesh.VertexCount(), 16830);
    ASSERT_EQ(mesh.Normals().size(), 16830u);
    ASSERT_EQ(mesh.UVs().size(), 16830u);
    EXPECT_TRUE(mesh.Colors().empty());
    const std::vector<int>& indices = mesh.Indices();
    ASSERT_EQ(indices.size(), 16830u);
    for (size_t i = 0; i < indices.size(); ++i) ASSERT_EQ(indices[i], static_cast<int>(i)) << "index " << i;
}

TEST(CircleMesh, EverySegmentJoinsTwoNeighbouringSamplesOfTheUnitCircle) {
    const Velko::Mesh mesh = GfxProbe::CircleMesh();
    const std::vector<Vec3>& positions = mesh.Vertices();
    for (int loop = 0; loop < 33; ++loop) {
        const int first = loop * kVerticesPerLoop;
        EXPECT_EQ(positions[first], (Vec3{0, 1, 0})) << "loop " << loop;
        for (int segment = 0; segment < kSegmentsPerLoop; ++segment) {
            const int start = first + 2 * segment;
            ASSERT_EQ(positions[start], Sample(segment)) << "loop " << loop << " segment " << segment;
            ASSERT_EQ(positions[start + 1], Sample(segment + 1)) << "loop " << loop << " segment " << segment;
        }
        // The loop closes: its last vertex lies on its first.
        EXPECT_NEAR(positions[first + kVerticesPerLoop - 1].x, 0.0f, 1e-6f);
        EXPECT_NEAR(positions[first + kVerticesPerLoop - 1].y, 1.0f, 1e-6f);
    }
    for (const Vec3& p : positions) ASSERT_NEAR(Length(p), 1.0f, 1e-6f);
}

TEST(CircleMesh, LoopZeroHasNoNormalAndTheSpreadLoopsStepInSixteenths) {
    const Velko::Mesh mesh = GfxProbe::CircleMesh();
    const std::vector<Vec3>& positions = mesh.Vertices();
    const std::vector<Vec3>& normals = mesh.Normals();
    const std::vector<Vec2>& uvs = mesh.UVs();
    std::set<float> spreads;
    for (int loop = 0; loop < 33; ++loop) {
        // Loops 1..16 spread outwards 0 .. 15/16, loops 17..32 inwards 0 .. -15/16.
        const float expectedSpread = loop == 0 ? 0.0f : loop <= 16 ? (loop - 1) * 0.0625f : (loop - 17) * -0.0625f;
        for (int v = loop * kVerticesPerLoop; v < (loop + 1) * kVerticesPerLoop; ++v) {
            const Vec3 expectedNormal = loop == 0 ? Vec3{} : positions[v];
            ASSERT_EQ(normals[v], expectedNormal) << "loop " << loop << " vertex " << v;
            ASSERT_EQ(uvs[v].x, expectedSpread) << "loop " << loop << " vertex " << v;
            ASSERT_EQ(uvs[v].y, 0.0f) << "loop " << loop << " vertex " << v;
        }
        spreads.insert(expectedSpread);
    }
    EXPECT_EQ(spreads.size(), 31u);
    EXPECT_EQ(*spreads.begin(), -0.9375f);
    EXPECT_EQ(*spreads.rbegin(), 0.9375f);
}

TEST(CircleFillMesh, IsAFanOf255TrianglesAroundTheCentre) {
    const Velko::Mesh mesh = GfxProbe::CircleFillMesh();
    ASSERT_NO_FATAL_FAILURE(ExpectMeshLayout(mesh, "CircleFillMesh", MeshTopology::Triangles, 257, 255, Uvs::None));
    const std::vector<Vec3>& positions = mesh.Vertices();
    EXPECT_EQ(positions[0], (Vec3{0, 0, 0}));
    for (int k = 0; k <= 255; ++k) ASSERT_EQ(positions[1 + k], Sample(k)) << "sample " << k;
    const std::vector<int>& indices = mesh.Indices();
    ASSERT_EQ(indices.size(), 255u * 3);
    for (int t = 1; t <= 255; ++t) {
        const size_t i = static_cast<size_t>(t - 1) * 3;
        ASSERT_EQ(indices[i], 0) << "triangle " << t;
        ASSERT_EQ(indices[i + 1], t) << "triangle " << t;
        ASSERT_EQ(indices[i + 2], t + 1) << "triangle " << t;
    }
}

TEST(CircleBarMesh, PairsAnInnerAndAnOuterVertexAtEverySample) {
    const Velko::Mesh mesh = GfxProbe::CircleBarMesh();
    ASSERT_NO_FATAL_FAILURE(ExpectMeshLayout(mesh, "CircleBarMesh", MeshTopology::Quads, 512, 255, Uvs::OnEveryVertex));
    const std::vector<Vec3>& positions = mesh.Vertices();
    const std::vector<Vec2>& uvs = mesh.UVs();
    for (int k = 0; k <= 255; ++k) {
        ASSERT_EQ(positions[2 * k], Sample(k)) << "step " << k;
        ASSERT_EQ(positions[2 * k + 1], Sample(k)) << "step " << k;
        ASSERT_EQ(uvs[2 * k], (Vec2{0, 0})) << "step " << k;
        ASSERT_EQ(uvs[2 * k + 1], (Vec2{1, 0})) << "step " << k;
    }
    // Angles run clockwise from the top.
    EXPECT_NEAR(positions[2 * 64].x, 1.0f, 1e-3f);
}

TEST(CircleBarMesh, QuadsRunInnerOuterOuterInnerAndCloseTheRing) {
    const Velko::Mesh mesh = GfxProbe::CircleBarMesh();
    const std::vector<int>& indices = mesh.Indices();
    ASSERT_EQ(indices.size(), 255u * 4);
    for (int j = 0; j < 255; ++j) {
        const size_t i = static_cast<size_t>(j) * 4;
        ASSERT_EQ((std::vector<int>(indices.begin() + i, indices.begin() + i + 4)),
                  (std::vector<int>{2 * j, 2 * j + 1, 2 * j + 3, 2 * j + 2}))
            << "quad " << j;
    }
    // The last quad joins step 254 to step 255, which lies on step 0.
    const Vec3 closing = mesh.Vertices()[static_cast<size_t>(indices.back())];
    EXPECT_EQ(indices.back(), 2 * 255);
    EXPECT_NEAR(closing.x, 0.0f, 1e-6f);
    EXPECT_NEAR(closing.y, 1.0f, 1e-6f);
}

}  // namespace
