// The unit meshes of lines and rotators: the line by the layout its shader
// reads, the rotator by its counts and exact values. The circle slice shares
// the outline's tests.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "GfxMeshExpect.h"
#include "GfxProbe.h"

namespace {
using namespace GfxMeshExpect;
using Velko::GfxProbe;

// The line shader stretches each segment from x = 0 (the start point) to
// x = 1 (the end point) and moves it across the line by its layer, the spread
// in y in whole sixteenths: every layer from -15 to 15 once, layer 0 twice, of
// which the copy at vertices 2 and 3 is the one the shader drops.
TEST(LineMesh, OneSegmentAlongTheLinePerLayerEachSideWithTheSecondLayerZeroAtVertexTwo) {
    const Velko::Mesh mesh = GfxProbe::LineMesh();
    const std::vector<Vec3>& positions = mesh.Vertices();
    ASSERT_NO_FATAL_FAILURE(ExpectMeshLayout(mesh, "LineMesh", MeshTopology::Lines, static_cast<int>(positions.size()),
                                             static_cast<int>(positions.size() / 2), Uvs::None));
    ASSERT_EQ(positions.size() % 2, 0u);
    const std::vector<int>& indices = mesh.Indices();
    ASSERT_EQ(indices.size(), positions.size());
    // The shader tells the copies apart by their place, so the indices keep it.
    for (size_t i = 0; i < indices.size(); ++i) ASSERT_EQ(indices[i], static_cast<int>(i));
    std::map<int, int> segmentsOfLayer;
    for (size_t v = 0; v < positions.size(); v += 2) {
        SCOPED_TRACE("segment " + std::to_string(v / 2));
        const Vec3 start = positions[v], end = positions[v + 1];
        EXPECT_EQ(start.x, 0.0f);
        EXPECT_EQ(end.x, 1.0f);
        EXPECT_EQ(start.y, end.y) << "along the line";
        EXPECT_EQ(start.z, 0.0f);
        EXPECT_EQ(end.z, 0.0f);
        const float layer = start.y * 16;
        ASSERT_EQ(layer, std::round(layer));
        ++segmentsOfLayer[static_cast<int>(layer)];
    }
    std::map<int, int> expected;
    for (int layer = -15; layer <= 15; ++layer) expected[layer] = layer == 0 ? 2 : 1;
    EXPECT_EQ(segmentsOfLayer, expected);
    EXPECT_EQ(positions[0].y, 0.0f);
    EXPECT_EQ(positions[2].y, 0.0f) << "the second copy of layer 0";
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
            const float angle =
                static_cast<float>(outwards) * 0.001f + (static_cast<float>(step) * 6.2831855f) / 150.0f;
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
