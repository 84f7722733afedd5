// The unit meshes that the rectangle outlines are drawn on: counts, exact
// vertex values, corner selectors and index order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GfxMeshExpect.h"
#include "GfxProbe.h"
#include "GfxRectangleProbe.h"

namespace {
using namespace GfxMeshExpect;
using Velko::GfxRectangleProbe;

TEST(RectangleMesh, Has16LayersOfTwoUnitSquaresAtOpposedDepths) {
    const Velko::Mesh mesh = GfxRectangleProbe::RectangleMesh();
    // A fatal failure inside a helper ends only the helper. The wrapper ends the test too, so the
    // loops below cannot index a mesh of the wrong size.
    ASSERT_NO_FATAL_FAILURE(ExpectMeshLayout(mesh, "RectangleMesh", MeshTopology::Lines, 128, 128, Uvs::None));

    const Vec2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<Vec3>& positions = mesh.Vertices();
    for (int layer = 0; layer < 16; ++layer) {
        for (int corner = 0; corner < 4; ++corner) {
            SCOPED_TRACE("layer " + std::to_string(layer) + " corner " + std::to_string(corner));
            // A layer holds eight vertices, four at positive depth and then the same four at
            // negative depth. Layer 3 has vertices 24 to 27 at 0.1875 and 28 to 31 at -0.1875.
            // Multiples of 1/16 are exact in binary, so equality is a fair test, and layer 0's
            // negative zero equals zero.
            const Vec3 outwards = positions[static_cast<size_t>(8 * layer + corner)];
            const Vec3 inwards = positions[static_cast<size_t>(8 * layer + 4 + corner)];
            EXPECT_EQ(outwards, (Vec3{square[corner].x, square[corner].y, layer * 0.0625f}));
            EXPECT_EQ(inwards, (Vec3{square[corner].x, square[corner].y, layer * -0.0625f}));
        }
    }
    // The last vertex of each kind in layer 15: 8 * 15 + 7 = 127 and 8 * 15 + 3 = 123, at 15/16 in
    // depth.
    EXPECT_EQ(positions[127].z, -0.9375f);
    EXPECT_EQ(positions[123].z, 0.9375f);
}

TEST(RectangleMesh, EachLayersIndicesCloseItsTwoSquares) {
    const Velko::Mesh mesh = GfxRectangleProbe::RectangleMesh();
    const std::vector<int>& indices = mesh.Indices();
    // Fatal, since the ranges taken below would otherwise run past the end.
    ASSERT_EQ(indices.size(), 256u);
    for (int layer = 0; layer < 16; ++layer) {
        // Eight index pairs per layer, the fourth and the eighth leading back to where their
        // square began. Layer 2 starts at 16: 16-17, 17-18, 18-19, 19-16, then the same from 20. A
        // missing closing pair would leave the left side open.
        const int v = 8 * layer;
        const std::vector<int> expected{v,     v + 1, v + 1, v + 2, v + 2, v + 3, v + 3, v,
                                        v + 4, v + 5, v + 5, v + 6, v + 6, v + 7, v + 7, v + 4};
        const auto first = indices.begin() + 16 * layer;
        EXPECT_EQ(std::vector<int>(first, first + 16), expected) << "layer " << layer;
    }
}

// One ring with a zero normal, then 16 with depths from 0 upwards and 16 with depths from 0
// downwards.
constexpr int kRings = 33;
constexpr int kSegments = 255;
constexpr int kRingVertices = 2 * kSegments;

// Multiplies before dividing. The positions are compared exactly, so another order of operations
// could round differently and fail.
float Angle(int n) { return (static_cast<float>(n) * 6.2831855f) / 255.0f; }
// Strictly greater than 0, so a point exactly on an axis belongs to the left or lower side. Point
// 0 has sine 0 and gets (0, 1); point 64, just past a quarter turn, has a negative cosine and gets
// (1, 0).
Vec2 Corner(int n) { return {std::sin(Angle(n)) > 0 ? 1.0f : 0.0f, std::cos(Angle(n)) > 0 ? 1.0f : 0.0f}; }

TEST(RectangleArcMesh, HasTheCircleOutlinesRingsAndIndexOrder) {
    const Velko::Mesh mesh = GfxRectangleProbe::RectangleArcMesh();
    EXPECT_EQ(mesh.Name(), "RectangleArcMesh");
    EXPECT_EQ(mesh.Topology(), MeshTopology::Lines);
    // 33 rings * 255 segments, each segment one line.
    EXPECT_EQ(mesh.PrimitiveCount(), 8415);
    EXPECT_EQ(mesh.Indices(), Velko::GfxProbe::CircleMesh().Indices()) << "0, 1, 2, ... 16829";
    ASSERT_EQ(mesh.Vertices().size(), 16830u);
    ASSERT_EQ(mesh.Normals().size(), 16830u);
    ASSERT_EQ(mesh.UVs().size(), 16830u);
    EXPECT_TRUE(mesh.Colors().empty());
}

TEST(RectangleArcMesh, EveryEndpointHasItsCirclePointLayerAndCorner) {
    const Velko::Mesh mesh = GfxRectangleProbe::RectangleArcMesh();
    const std::vector<Vec3>& positions = mesh.Vertices();
    const std::vector<Vec3>& normals = mesh.Normals();
    const std::vector<Vec2>& uvs = mesh.UVs();
    for (int ring = 0; ring < kRings; ++ring) {
        // Rings 1..16 carry 0 .. 15/16 in the normal's z, rings 17..32 0 .. -15/16.
        const float layer = ring == 0 ? 0.0f : ring <= 16 ? (ring - 1) * 0.0625f : (ring - 17) * -0.0625f;
        for (int segment = 0; segment < kSegments; ++segment) {
            for (int end = 0; end < 2; ++end) {
                // Endpoints are stored in pairs and not shared between segments. Ring 2, segment
                // 5, end 1 is 510 * 2 + 10 + 1 = 1031.
                const size_t v = static_cast<size_t>(kRingVertices * ring + 2 * segment + end);
                // A segment's end and the next one's start are the same circle point, stored
                // twice.
                const int n = segment + end;
                const Vec3 point{std::sin(Angle(n)), std::cos(Angle(n)), 0};
                SCOPED_TRACE("ring " + std::to_string(ring) + " segment " + std::to_string(segment));
                ASSERT_EQ(positions[v], point);
                // Ring 0 has no normal at all. The others repeat the circle point in x and y and
                // carry the layer in z: ring 5 has 4/16 = 0.25, ring 20 has -3/16.
                ASSERT_EQ(normals[v], ring == 0 ? Vec3{} : (Vec3{point.x, point.y, layer}));
                ASSERT_EQ(uvs[v], Corner(n));
            }
        }
    }
}

TEST(RectangleArcMesh, OnlyTheSegmentsBetweenCornersSpanTheSides) {
    const Velko::Mesh mesh = GfxRectangleProbe::RectangleArcMesh();
    const std::vector<Vec2>& uvs = mesh.UVs();
    const Vec2 upperLeft{0, 1}, upperRight{1, 1}, lowerRight{1, 0}, lowerLeft{0, 0};
    // Segment: the corner of its start and of its end.
    struct Side {
        int segment;
        Vec2 from, to;
    };
    // A side is spanned where the sine or cosine changes sign within a segment: point 63 is still
    // upper right and point 64 lower right, so segment 63 is the right side. The upper side
    // appears twice, at the first and at the last segment.
    const Side sides[] = {{0, upperLeft, upperRight},
                          {63, upperRight, lowerRight},
                          {127, lowerRight, lowerLeft},
                          {191, lowerLeft, upperLeft},
                          {254, upperLeft, upperRight}};
    for (int ring = 0; ring < kRings; ++ring) {
        const size_t first = static_cast<size_t>(kRingVertices * ring);
        // The first endpoint lies exactly at the top (sine 0); the last one's
        // sine is a rounding error above 0.
        EXPECT_EQ(uvs[first], upperLeft) << "ring " << ring;
        EXPECT_EQ(uvs[first + kRingVertices - 1], upperRight) << "ring " << ring;
        int spanning = 0;
        for (int segment = 0; segment < kSegments; ++segment) {
            const Vec2 from = uvs[first + 2 * segment], to = uvs[first + 2 * segment + 1];
            // Both ends at one corner: the segment is part of that corner's arc and spans no side.
            if (from == to) continue;
            ++spanning;
            bool listed = false;
            for (const Side& side : sides) listed |= side.segment == segment && side.from == from && side.to == to;
            EXPECT_TRUE(listed) << "ring " << ring << " segment " << segment;
        }
        // The loop only rejects segments that are not listed; the count also catches a listed one
        // that is missing.
        EXPECT_EQ(spanning, 5) << "ring " << ring;
    }
}

}  // namespace
