// The unit meshes that the circle shapes are drawn on, checked by their
// geometry (on the circle, closed, evenly spaced, covering the disc or the
// ring) and by the vertex order that the shaders and the renderer's level of
// detail read: the vertex at a place is the sample they work out from it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "GfxMeshExpect.h"
#include "GfxProbe.h"
#include "platform/core/Angles.h"

namespace {
using namespace GfxMeshExpect;
using Velko::GfxProbe;

// The sample that the shaders' sample numbers name: a turn in 255 equal steps,
// from +y towards +x.
constexpr int kSteps = 255;
constexpr double kSampleTurn = 2 * Platform::kPi / kSteps;

// The tallest circle a phone shows: a radius of one drawing unit, half of a
// 1920-pixel screen's height. No chord of a unit mesh may part from the circle
// by a tenth of a pixel there.
constexpr double kLargestRadiusPixels = 960;
constexpr double kMostSagittaPixels = 0.1;

TEST(CircleSamples, AreCloseEnoughForTheLargestCircleOnAPhone) {
    const double sagitta = kLargestRadiusPixels * (1 - std::cos(kSampleTurn / 2));
    EXPECT_LT(sagitta, kMostSagittaPixels);
}

// Unit meshes of line loops: the loop each vertex belongs to, the segment it
// starts or ends, and which end.
struct LoopVertex {
    int loop, segment, end;
};
LoopVertex PlaceInLoops(int vertex) { return {vertex / (2 * kSteps), vertex / 2 % kSteps, vertex % 2}; }

// The outline and the slice outline share this layout; each test below runs
// on both.
const Velko::Mesh& Outline(bool slice) {
    static const Velko::Mesh outline = GfxProbe::CircleMesh(), sliceOutline = GfxProbe::CircleSliceMesh();
    return slice ? sliceOutline : outline;
}

class LayeredOutline : public testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(CircleAndSlice, LayeredOutline, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Slice" : "Circle"; });

TEST_P(LayeredOutline, IsClosedLoopsOfEvenChordsOnTheUnitCircleClockwiseFromTheTop) {
    const Velko::Mesh& mesh = Outline(GetParam());
    EXPECT_EQ(mesh.Name(), GetParam() ? "CircleSliceMesh" : "CircleMesh");
    EXPECT_EQ(mesh.Topology(), MeshTopology::Lines);
    EXPECT_EQ(mesh.PrimitiveCount(), static_cast<int>(mesh.Vertices().size() / 2));
    const std::vector<Vec3>& p = mesh.Vertices();
    ASSERT_EQ(p.size() % (2 * kSteps), 0u) << "whole loops of 255 segments";
    ASSERT_EQ(mesh.Normals().size(), p.size());
    ASSERT_EQ(mesh.UVs().size(), p.size());
    EXPECT_TRUE(mesh.Colors().empty());
    // In the order the shaders and the level of detail read: each loop's
    // segments in turn, start vertex first, every vertex its own.
    const std::vector<int>& indices = mesh.Indices();
    ASSERT_EQ(indices.size(), p.size());
    for (size_t i = 0; i < indices.size(); ++i) ASSERT_EQ(indices[i], static_cast<int>(i)) << "index " << i;

    for (size_t first = 0; first < p.size(); first += 2 * kSteps) {
        SCOPED_TRACE("loop " + std::to_string(PlaceInLoops(static_cast<int>(first)).loop));
        double perimeter = 0;
        for (int segment = 0; segment < kSteps; ++segment) {
            const size_t start = first + static_cast<size_t>(2 * segment);
            const Vec3 a = p[start], b = p[start + 1];
            // From sample `segment` to the next, clockwise as seen with y up.
            const double angle = std::remainder(segment * kSampleTurn, 2 * Platform::kPi);
            ASSERT_NEAR(std::atan2(a.x, a.y), angle, 1e-5) << segment;
            ASSERT_NEAR(std::hypot(a.x, a.y), 1, 1e-6);
            ASSERT_NEAR(std::hypot(b.x, b.y), 1, 1e-6);
            ASSERT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 2 * std::sin(kSampleTurn / 2), 1e-5) << segment;
            ASSERT_LT(a.x * b.y - a.y * b.x, 0) << "clockwise, segment " << segment;
            ASSERT_EQ(a.z, 0);
            perimeter += std::hypot(b.x - a.x, b.y - a.y);
            // Each segment starts where the one before it ended; the last ends at the top.
            const Vec3 next = segment + 1 < kSteps ? p[start + 2] : Vec3{0, 1, 0};
            ASSERT_NEAR(b.x, next.x, 1e-6) << segment;
            ASSERT_NEAR(b.y, next.y, 1e-6) << segment;
        }
        EXPECT_NEAR(perimeter, 2 * Platform::kPi, 1e-3);
    }
}

// The outline meshes hold copies of the edge, the outermost two bounding the
// band: one exact loop without a normal, and loops that the shader moves along
// their normal (the radius) by their spread, in whole sixteenths of the alias
// distance: -15 .. 15, with spread 0 both outwards and inwards.
TEST_P(LayeredOutline, OneExactLoopAndOneLoopPerLayerEachSideSpreadAlongTheRadius) {
    const Velko::Mesh& mesh = Outline(GetParam());
    const std::vector<Vec3>& p = mesh.Vertices();
    const std::vector<Vec3>& normals = mesh.Normals();
    const std::vector<Vec2>& uvs = mesh.UVs();
    std::map<int, int> loopsOfLayer;
    int exactLoops = 0;
    for (size_t first = 0; first < p.size(); first += 2 * kSteps) {
        const bool exact = normals[first] == Vec3{};
        const float spread = uvs[first].x;
        for (size_t v = first; v < first + 2 * kSteps; ++v) {
            ASSERT_EQ(normals[v], exact ? Vec3{} : p[v]) << "vertex " << v;
            ASSERT_EQ(uvs[v].x, spread) << "vertex " << v;
        }
        const float layer = spread * 16;
        ASSERT_EQ(layer, std::round(layer)) << "spread " << spread;
        if (exact) {
            ++exactLoops;
            EXPECT_EQ(spread, 0.0f);
        } else {
            ++loopsOfLayer[static_cast<int>(layer)];
        }
    }
    EXPECT_EQ(exactLoops, 1);
    std::map<int, int> expected;
    for (int layer = -15; layer <= 15; ++layer) expected[layer] = layer == 0 ? 2 : 1;
    EXPECT_EQ(loopsOfLayer, expected);
}

// The slice shader keeps the segments inside a slice by the turn at which each
// starts, in uv.y; the circle outline leaves it 0.
TEST_P(LayeredOutline, EachSegmentCarriesTheTurnAtWhichItStartsOnlyInTheSlice) {
    const Velko::Mesh& mesh = Outline(GetParam());
    const std::vector<Vec3>& p = mesh.Vertices();
    const std::vector<Vec2>& uvs = mesh.UVs();
    for (size_t v = 0; v < p.size(); ++v) {
        const LoopVertex at = PlaceInLoops(static_cast<int>(v));
        const Vec3 start = p[v - static_cast<size_t>(at.end)];
        double turn = std::atan2(start.x, start.y) / (2 * Platform::kPi);
        if (turn < -1e-6) turn += 1;
        ASSERT_NEAR(uvs[v].y, GetParam() ? turn : 0.0, 1e-6) << "loop " << at.loop << " segment " << at.segment;
    }
}

// The point (x, y) lies in the triangle a, b, c (either winding), edges included.
bool InTriangle(double x, double y, const Vec3& a, const Vec3& b, const Vec3& c) {
    const auto side = [&](const Vec3& from, const Vec3& to) {
        return (to.x - from.x) * (y - from.y) - (to.y - from.y) * (x - from.x);
    };
    const double ab = side(a, b), bc = side(b, c), ca = side(c, a);
    return (ab >= -1e-9 && bc >= -1e-9 && ca >= -1e-9) || (ab <= 1e-9 && bc <= 1e-9 && ca <= 1e-9);
}

TEST(CircleFillMesh, IsAClockwiseFanFromTheCentreThatCoversTheDiscOnce) {
    const Velko::Mesh mesh = GfxProbe::CircleFillMesh();
    ASSERT_NO_FATAL_FAILURE(
        ExpectMeshLayout(mesh, "CircleFillMesh", MeshTopology::Triangles, kSteps + 2, kSteps, Uvs::None));
    const std::vector<Vec3>& p = mesh.Vertices();
    const std::vector<int>& indices = mesh.Indices();
    ASSERT_EQ(indices.size(), 3u * kSteps);
    // The level of detail takes vertex 1 + k as sample k (vertex 1 + 255 back on
    // sample 0) and the fan as triangle t = (centre, t + 1, t + 2).
    EXPECT_EQ(p[0], (Vec3{0, 0, 0}));
    for (int k = 0; k <= kSteps; ++k) {
        const Vec3 rim = p[static_cast<size_t>(1 + k)];
        ASSERT_NEAR(rim.x, std::sin(k * kSampleTurn), 1e-6) << "sample " << k;
        ASSERT_NEAR(rim.y, std::cos(k * kSampleTurn), 1e-6) << "sample " << k;
    }
    double area = 0;
    for (int t = 0; t < kSteps; ++t) {
        const size_t i = static_cast<size_t>(3 * t);
        ASSERT_EQ((std::vector<int>{indices[i], indices[i + 1], indices[i + 2]}), (std::vector<int>{0, t + 1, t + 2}));
        const Vec3 &a = p[static_cast<size_t>(indices[i + 1])], &b = p[static_cast<size_t>(indices[i + 2])];
        const double signedArea = (a.x * b.y - a.y * b.x) / 2;
        ASSERT_LT(signedArea, 0) << "triangle " << t << " winds clockwise like the rest";
        area -= signedArea;
    }
    // The inscribed 255-gon: within the chords' sliver of the disc's area.
    EXPECT_NEAR(area, Platform::kPi, 2 * Platform::kPi * (1 - std::cos(kSampleTurn / 2)));
    // Every point of the disc inside the chords lies in exactly one triangle
    // (or on an edge they share).
    const double inscribed = std::cos(kSampleTurn / 2);
    for (double x = -1; x <= 1; x += 0.0625)
        for (double y = -1; y <= 1; y += 0.0625) {
            if (std::hypot(x, y) >= inscribed - 1e-3) continue;
            int covering = 0;
            for (int t = 0; t < kSteps; ++t)
                covering += InTriangle(x, y, p[0], p[static_cast<size_t>(t + 1)], p[static_cast<size_t>(t + 2)]);
            if (x == 0 && y == 0) {
                EXPECT_EQ(covering, kSteps) << "the centre is every triangle's corner";
            } else {
                ASSERT_GE(covering, 1) << x << ", " << y;
                ASSERT_LE(covering, 2) << x << ", " << y;
            }
        }
}

// The bar's shader puts uv.x = 0 on the inner radius and uv.x = 1 on the outer
// one; placed so, each quad is a convex piece of the ring and together they
// cover it once, from the top clockwise.
TEST(CircleBarMesh, QuadsPlacedBetweenTwoRadiiCoverTheRingOnceClockwiseFromTheTop) {
    const Velko::Mesh mesh = GfxProbe::CircleBarMesh();
    ASSERT_NO_FATAL_FAILURE(
        ExpectMeshLayout(mesh, "CircleBarMesh", MeshTopology::Quads, 2 * (kSteps + 1), kSteps, Uvs::OnEveryVertex));
    const std::vector<Vec3>& p = mesh.Vertices();
    const std::vector<Vec2>& uvs = mesh.UVs();
    constexpr double kInner = 0.5, kOuter = 1;
    const auto placed = [&](int v) {
        const double radius = uvs[static_cast<size_t>(v)].x == 0 ? kInner : kOuter;
        return Vec2{static_cast<float>(p[static_cast<size_t>(v)].x * radius),
                    static_cast<float>(p[static_cast<size_t>(v)].y * radius)};
    };
    for (size_t v = 0; v < p.size(); ++v) {
        ASSERT_NEAR(std::hypot(p[v].x, p[v].y), 1, 1e-6) << v;
        ASSERT_TRUE(uvs[v] == (Vec2{0, 0}) || uvs[v] == (Vec2{1, 0})) << v;
    }
    const std::vector<int>& indices = mesh.Indices();
    ASSERT_EQ(indices.size(), 4u * kSteps);
    double area = 0, swept = 0;
    for (int q = 0; q < kSteps; ++q) {
        SCOPED_TRACE("quad " + std::to_string(q));
        Vec2 corner[4];
        int outer = 0;
        for (int c = 0; c < 4; ++c) {
            const int v = indices[static_cast<size_t>(4 * q + c)];
            corner[c] = placed(v);
            outer += uvs[static_cast<size_t>(v)].x == 1;
        }
        EXPECT_EQ(outer, 2);
        // Convex and of one winding: the turns at all four corners share a sign.
        std::set<bool> leftTurns;
        for (int c = 0; c < 4; ++c) {
            const Vec2 &a = corner[c], &b = corner[(c + 1) % 4], &d = corner[(c + 2) % 4];
            const double turn = (b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x);
            ASSERT_GT(std::abs(turn), 1e-9) << "corner " << c;
            leftTurns.insert(turn > 0);
        }
        EXPECT_EQ(leftTurns.size(), 1u);
        double shoelace = 0;
        for (int c = 0; c < 4; ++c)
            shoelace += corner[c].x * corner[(c + 1) % 4].y - corner[(c + 1) % 4].x * corner[c].y;
        area += std::abs(shoelace) / 2;
        // The quad's span of the turn, clockwise from the top.
        const Vec3 from = p[static_cast<size_t>(indices[static_cast<size_t>(4 * q)])];
        const Vec3 to = p[static_cast<size_t>(indices[static_cast<size_t>(4 * q + 2)])];
        const double span = std::remainder(std::atan2(to.x, to.y) - std::atan2(from.x, from.y), 2 * Platform::kPi);
        if (q == 0) {
            EXPECT_NEAR(std::atan2(from.x, from.y), 0, 1e-6) << "the first quad starts at the top";
        }
        EXPECT_NEAR(span, kSampleTurn, 1e-5);
        swept += span;
    }
    EXPECT_NEAR(swept, 2 * Platform::kPi, 1e-4) << "the ring closes";
    const double ring = Platform::kPi * (kOuter * kOuter - kInner * kInner);
    EXPECT_NEAR(area, ring, ring * (1 - std::cos(kSampleTurn / 2)) * 2);
}

}  // namespace
