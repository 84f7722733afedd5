// The unit meshes of lines, circle slices and rotators: counts and exact values.
#include <gtest/gtest.h>

#include <cmath>

#include "GfxMeshExpect.h"
#include "GfxProbe.h"

namespace {
using namespace GfxMeshExpect;
using Velko::GfxProbe;

TEST(LineMesh, Is32SegmentsFromXZeroToOneAtEverySixteenthEitherSide) {
    const Velko::Mesh mesh = GfxProbe::LineMesh();
    ASSERT_NO_FATAL_FAILURE(ExpectMeshLayout(mesh, "LineMesh", MeshTopology::Lines, 64, 32, Uvs::None));
    const std::vector<Vec3>& positions = mesh.Vertices();
    for (int i = 0; i < 16; ++i) {
        const float above = static_cast<float>(i) * 0.0625f, below = static_cast<float>(i) * -0.0625f;
        SCOPED_TRACE("layer " + std::to_string(i));
        EXPECT_EQ(positions[4 * i], (Vec3{0, above, 0}));
        EXPECT_EQ(positions[4 * i + 1], (Vec3{1, above, 0}));
        EXPECT_EQ(positions[4 * i + 2], (Vec3{0, below, 0}));
        EXPECT_EQ(positions[4 * i + 3], (Vec3{1, below, 0}));
    }
    EXPECT_EQ(positions[60].y, 0.9375f);
    EXPECT_EQ(positions[62].y, -0.9375f);
    const std::vector<int>& indices = mesh.Indices();
    ASSERT_EQ(indices.size(), 64u);
    for (size_t i = 0; i < indices.size(); ++i) EXPECT_EQ(indices[i], static_cast<int>(i));
}

TEST(CircleSliceMesh, IsTheOutlineMeshWithEachSegmentsStartingTurnInUvY) {
    const Velko::Mesh slice = GfxProbe::CircleSliceMesh();
    const Velko::Mesh outline = GfxProbe::CircleMesh();
    EXPECT_EQ(slice.Name(), "CircleSliceMesh");
    EXPECT_EQ(slice.Topology(), MeshTopology::Lines);
    EXPECT_EQ(slice.PrimitiveCount(), 8415);
    ASSERT_EQ(slice.VertexCount(), outline.VertexCount());
    EXPECT_EQ(slice.Vertices(), outline.Vertices());
    EXPECT_EQ(slice.Normals(), outline.Normals());
    EXPECT_EQ(slice.Indices(), outline.Indices());
    EXPECT_TRUE(slice.Colors().empty());
    const std::vector<Vec2>& uvs = slice.UVs();
    const std::vector<Vec2>& outlineUvs = outline.UVs();
    for (int loop = 0; loop < 33; ++loop)
        for (int segment = 0; segment < 255; ++segment)
            for (int end = 0; end < 2; ++end) {
                const size_t v = static_cast<size_t>(loop * 510 + 2 * segment + end);
                ASSERT_EQ(uvs[v].x, outlineUvs[v].x) << "loop " << loop << " segment " << segment;
                ASSERT_EQ(uvs[v].y, static_cast<float>(segment) / 255.0f)
                    << "loop " << loop << " segment " << segment;
            }
}

// Rotator vertex of layer i, step j, side s.
size_t RotatorVertex(int layer, int step, int side) { return static_cast<size_t>(300 * layer + 2 * step + side); }
float Angle(const Vec3& direction) { return std::atan2(direction.x, direction.y); }

TEST(RotatorMesh, Has1200QuadsOf75DashesIn16Layers) {
    const Velko::Mesh mesh = GfxProbe::RotatorMesh();
    ASSERT_NO_FATAL_FAILURE(ExpectMeshLayout(mesh, "RotatorMesh", MeshTopology::Quads, 4800, 1200, Uvs::OnEveryVertex));
    const std::vector<int>& indices = mesh.Indices();
    ASSERT_EQ(indices.size(), 4800u);
    for (int layer = 0; layer < 16; ++layer)
        for (int dash = 0; dash < 75; ++dash) {
            const int b = 300 * layer + 4 * dash;
            const size_t at = static_cast<size_t>(4 * (75 * layer + dash));
            ASSERT_EQ((std::vector<int>(indices.begin() + at, indices.begin() + at + 4)),
                      (std::vector<int>{b, b + 1, b + 3, b + 2}))
                << "layer " << layer << " dash " << dash;
        }
}

TEST(RotatorMesh, DashesLengthenAndWidenLayerByLayer) {
    const Velko::Mesh mesh = GfxProbe::RotatorMesh();
    const std::vector<Vec3>& positions = mesh.Vertices();
    const std::vector<Vec2>& uvs = mesh.UVs();
    // Layer 0's first dash from +y to 2 pi / 150; layer 15's 0.015 longer at each end.
    EXPECT_EQ(positions[RotatorVertex(0, 0, 0)], (Vec3{0, 1, 0}));
    EXPECT_EQ(positions[RotatorVertex(0, 1, 0)], (Vec3{std::sin(0.041887902f), std::cos(0.041887902f), 0}));
    EXPECT_NEAR(Angle(positions[RotatorVertex(15, 0, 0)]), -0.015f, 1e-6f);
    EXPECT_NEAR(Angle(positions[RotatorVertex(15, 1, 0)]), 0.041887902f + 0.015f, 1e-6f);
    for (int layer = 0; layer < 16; ++layer) {
        const float widening = (static_cast<float>(layer) * 0.01f) * 0.0625f, v = static_cast<float>(layer) * 0.0625f;
        for (int step = 0; step < 150; ++step) {
            SCOPED_TRACE("layer " + std::to_string(layer) + " step " + std::to_string(step));
            const int outwards = step % 2 == 0 ? -layer : layer;
            const float angle = static_cast<float>(outwards) * 0.001f + (static_cast<float>(step) * 6.2831855f) / 150.0f;
            const Vec3 direction{std::sin(angle), std::cos(angle), 0};
            ASSERT_EQ(positions[RotatorVertex(layer, step, 0)], direction);
            ASSERT_EQ(positions[RotatorVertex(layer, step, 1)], direction);
            ASSERT_EQ(uvs[RotatorVertex(layer, step, 0)], (Vec2{-widening, v}));
            ASSERT_EQ(uvs[RotatorVertex(layer, step, 1)], (Vec2{1 + widening, v}));
        }
    }
    // Layer 0 spans the ring exactly; the top layer 0.009375 beyond both radii.
    EXPECT_EQ(uvs[RotatorVertex(0, 7, 0)], (Vec2{0, 0}));
    EXPECT_EQ(uvs[RotatorVertex(0, 7, 1)], (Vec2{1, 0}));
    EXPECT_FLOAT_EQ(uvs[RotatorVertex(15, 0, 1)].x, 1.009375f);
    EXPECT_EQ(uvs[RotatorVertex(15, 0, 0)].y, 0.9375f);
}

}  // namespace
