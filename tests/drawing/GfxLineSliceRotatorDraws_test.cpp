// What lines, circle slices and rotators hand the platform: their properties,
// the draws per call and the slice fill's vertices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GfxDrawTest.h"
#include "GfxProbe.h"
#include "GfxRender.h"
#include "drawing/GFX.h"
#include "platform/core/Angles.h"

namespace {
using namespace GfxDrawTest;

// The four components all differ, so a swapped channel or a dropped alpha shows up when they are
// compared.
const ColorF kTeal{0.1f, 0.7f, 0.6f, 0.75f};
// Combines a shift with a turn about z, so it differs from the identity that a call without a
// matrix is expected to send.
const Mat4 kTurned = Mat4::Translation(0.05f, 0.1f, 0) * Mat4::RotationZ(0.5f);

// Vector properties are compared as four floats, so a point gets a fourth component of 0.
std::vector<float> AsVector(const Vec3& p) { return {p.x, p.y, p.z, 0}; }

// The colour is fixed to kTeal, so these expectations fit only lines drawn in that colour; z is
// kept in all three vectors.
std::vector<ExpectedProperty> LineProperties(const Vec3& from, const Vec3& to, const Vec3& normal, float aliasDistance,
                                             float aspect) {
    return {{"PositionStart", PropertyKind::Vector, AsVector(from)},
            {"PositionEnd", PropertyKind::Vector, AsVector(to)},
            {"Normal", PropertyKind::Vector, AsVector(normal)},
            {"Color", PropertyKind::Color, Components(kTeal)},
            {"AliasDistance", PropertyKind::Float, {aliasDistance}},
            {"Aspect", PropertyKind::Float, {aspect}}};
}

// With (dx, dy) as the unit direction in x and y, the expected normal is (dy, -dx): a line going
// right gets (0, -1), and the diagonal (1, 1) gets (0.7071, -0.7071). A line too short in x and y
// to have a direction gets the zero vector but is still drawn.
TEST(GfxLineDraws, TheNormalIsTheDirectionTurnedClockwiseOrZeroWithoutOne) {
    struct Case {
        Vec3 from, to, normal;
    };
    // The fourth case has a length of 0.7 in z alone and still expects no normal, so z must not
    // enter the length.
    const Case cases[] = {
        {{-0.5f, 0, 0}, {0.5f, 0, 0}, {0, -1, 0}},
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {{0, 0, 0}, {1, 1, 0}, {0.70710677f, -0.70710677f, 0}},
        {{0.2f, 0.1f, 0.3f}, {0.2f, 0.1f, -0.4f}, {0, 0, 0}},  // differs only in z
        {{0.2f, 0.1f, 0}, {0.2f, 0.1f, 0}, {0, 0, 0}},         // one point
        {{0, 0, 0}, {0.000005f, 0, 0}, {0, 0, 0}},             // shorter than 1e-5
    };
    const auto draws = GfxRender::CaptureDraws(1080, 1920, [&] {
        for (const Case& line : cases) GFX::DrawLine(line.from, line.to, kTeal, 1);
    });
    // Stops the test on a wrong count, because the loop indexes cases and draws together.
    ASSERT_EQ(draws.size(), std::size(cases));
    for (size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        ExpectMeshDraw(draws[i], "Gfx/Shader/LineShader", "LineMesh");
        // At blur 1 the alias distance is the screen's own, unscaled; the aspect is height over
        // width, 1920 / 1080 = 1.7777778.
        ExpectProperties(draws[i],
                         LineProperties(cases[i].from, cases[i].to, cases[i].normal, 0.0027777776f, 1.7777778f));
    }
}

TEST(GfxLineDraws, BlurScalesTheAliasDistanceAndReachesTheShaderUnchanged) {
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        // Zero and a negative blur are passed through rather than clamped: blur -1 must send the
        // negated alias distance.
        const float blurs[] = {1, 2, 0, -1};
        const auto draws = GfxRender::CaptureDraws(screen.width, screen.height, [&] {
            for (const float blur : blurs) GFX::DrawLine({-0.5f, 0, 0}, {0.5f, 0, 0}, kTeal, blur);
        });
        ASSERT_EQ(draws.size(), std::size(blurs));
        for (size_t i = 0; i < draws.size(); ++i) {
            ExpectProperties(draws[i], LineProperties({-0.5f, 0, 0}, {0.5f, 0, 0}, {0, -1, 0},
                                                      blurs[i] * screen.aliasDistance, screen.aspect));
        }
    }
}

// The slice angles are in turns, passed on as given rather than in radians. The position keeps the
// centre's z, unlike the sides of an outlined slice.
std::vector<ExpectedProperty> ArcProperties(float size, float sliceStart, float sliceEnd, const Vec3& centre,
                                            const ScreenCase& screen) {
    return {{"Size", PropertyKind::Float, {size}},
            {"SliceStart", PropertyKind::Float, {sliceStart}},
            {"SliceEnd", PropertyKind::Float, {sliceEnd}},
            {"Color", PropertyKind::Color, Components(kTeal)},
            {"Position", PropertyKind::Vector, AsVector(centre)},
            {"AliasDistance", PropertyKind::Float, {screen.aliasDistance}},
            {"Aspect", PropertyKind::Float, {screen.aspect}}};
}

// The order is inner arc, outer arc, side at the start angle, side at the end angle. Angles run
// from +y towards +x, so with radii 0.5 and 1 about (0.2, -0.1) the side at 0 turns goes from
// (0.2, 0.4) to (0.2, 0.9), and the one at 0.25 turns from (0.7, -0.1) to (1.2, -0.1).
TEST(GfxSliceDraws, AnOutlinedSliceIsTwoArcsThenTwoSidesOfBlurOne) {
    // A z other than 0 tells the arcs, which keep it, from the sides, which drop it.
    const Vec3 centre{0.2f, -0.1f, 0.4f};
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        const auto draws = GfxRender::CaptureDraws(screen.width, screen.height,
                                                   [&] { GFX::DrawCircleSlice(centre, kTeal, 0, 0.25f, 0.5f, 1); });
        ASSERT_EQ(draws.size(), 4u);
        ExpectMeshDraw(draws[0], "Gfx/Shader/CircleSliceShader", "CircleSliceMesh");
        ExpectProperties(draws[0], ArcProperties(0.5f, 0, 0.25f, centre, screen));
        ExpectMeshDraw(draws[1], "Gfx/Shader/CircleSliceShader", "CircleSliceMesh");
        ExpectProperties(draws[1], ArcProperties(1, 0, 0.25f, centre, screen));
        // The sides, moved with the centre and with no z.
        ExpectMeshDraw(draws[2], "Gfx/Shader/LineShader", "LineMesh");
        ExpectProperties(draws[2], LineProperties({0.2f, 0.4f, 0}, {0.2f, 0.9f, 0}, {1, 0, 0}, screen.aliasDistance,
                                                  screen.aspect));
        ExpectMeshDraw(draws[3], "Gfx/Shader/LineShader", "LineMesh");
        // This side is read by component with a tolerance, since the cosine of a quarter turn in
        // single precision is not exactly 0 and leaves a tiny residue in y.
        const auto* from = draws[3].Property("PositionStart");
        const auto* to = draws[3].Property("PositionEnd");
        // The values are read through these pointers, so the test must stop here if either
        // property is absent.
        ASSERT_TRUE(from && to);
        EXPECT_NEAR(from->value[0], 0.7f, 1e-6f);
        EXPECT_NEAR(from->value[1], -0.1f, 1e-6f);
        EXPECT_NEAR(to->value[0], 1.2f, 1e-6f);
        EXPECT_NEAR(to->value[1], -0.1f, 1e-6f);
        EXPECT_FLOAT_EQ(draws[3].Property("AliasDistance")->value[0], screen.aliasDistance);
    }
}

TEST(GfxSliceDraws, AQuarterFillIs64QuadsFromPlusYToPlusXInTheCallsColour) {
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        // The same slice with and without a matrix: the second call must send the identity.
        const auto draws = GfxRender::CaptureDraws(screen.width, screen.height, [] {
            GFX::DrawCircleSliceFill({}, kTeal, 0, 0.25f, 0.5f, 1, kTurned);
            GFX::DrawCircleSliceFill({}, kTeal, 0, 0.25f, 0.5f, 1);
        });
        ASSERT_EQ(draws.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const DrawRecord& fill = draws[i];
            EXPECT_EQ(fill.kind, Platform::DrawKind::Immediate);
            EXPECT_EQ(fill.shaderPath, "Gfx/Shader/GfxShader");
            EXPECT_EQ(fill.primitive, Platform::Immediate::Primitive::Quads);
            EXPECT_FALSE(fill.skipped);
            // The matrix travels as a property only. The vertex checks below are the same for both
            // draws, so the positions must arrive unturned.
            ExpectProperties(fill, {{"Aspect", PropertyKind::Float, {screen.aspect}},
                                    {"RotationMatrix", PropertyKind::Matrix,
                                     Components(i == 0 ? kTurned : Mat4::Identity())}});
            ASSERT_EQ(fill.vertices.size(), 256u);
            EXPECT_NEAR(fill.vertices.front().position.x, 0.0f, 1e-6f);
            EXPECT_NEAR(fill.vertices.front().position.y, 0.5f, 1e-6f);
            // The last of the 64 quads starts at vertex 4 x 63 = 252, and its third corner is the
            // outer point at the end angle: radius 1 at a quarter turn, which is (1, 0).
            const Vec3 lastThird = fill.vertices[252 + 2].position;
            EXPECT_NEAR(lastThird.x, 1.0f, 1e-6f);
            EXPECT_NEAR(lastThird.y, 0.0f, 1e-6f);
            for (const Platform::CapturedVertex& vertex : fill.vertices) {
                ASSERT_EQ(vertex.color, kTeal);
                ASSERT_EQ(vertex.position.z, 0.0f);
            }
        }
    }
}

TEST(GfxSliceDraws, TheFillAlwaysSends256VerticesInnerInnerOuterOuter) {
    struct Angles {
        float start, end;
    };
    // In order: forwards, backwards, across the start of the turn, empty, two and a half turns,
    // and ten turns from a negative start.
    const Angles cases[] = {{0, 0.25f}, {0.3f, 0.1f}, {-0.1f, 0.1f}, {0.2f, 0.2f}, {0, 2.5f}, {-3, 7}};
    const Vec3 centre{0.2f, -0.1f, 0.5f};
    const auto draws = GfxRender::CaptureDraws(1080, 1920, [&] {
        for (const Angles& slice : cases) GFX::DrawCircleSliceFill(centre, kTeal, slice.start, slice.end, 0.3f, 0.4f);
    });
    ASSERT_EQ(draws.size(), std::size(cases));
    for (size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const std::vector<Platform::CapturedVertex>& vertices = draws[i].vertices;
        ASSERT_EQ(vertices.size(), 256u);
        // Measured in x and y from the slice's centre, since the vertices already include the
        // centre's offset.
        auto radius = [&](size_t v) {
            return std::hypot(vertices[v].position.x - centre.x, vertices[v].position.y - centre.y);
        };
        for (size_t quad = 0; quad < 64; ++quad) {
            ASSERT_NEAR(radius(4 * quad), 0.3f, 1e-5f);
            ASSERT_NEAR(radius(4 * quad + 1), 0.3f, 1e-5f);
            ASSERT_NEAR(radius(4 * quad + 2), 0.4f, 1e-5f);
            ASSERT_NEAR(radius(4 * quad + 3), 0.4f, 1e-5f);
        }
        // The last quad ends at sliceEnd.
        const float end = cases[i].end * Platform::kTurnFloat;
        // Sine goes with x and cosine with y because angles start at +y and grow towards +x.
        // Vertex 254 is corner 2 of quad 63, on the outer radius.
        EXPECT_NEAR(vertices[254].position.x, centre.x + 0.4f * std::sin(end), 1e-5f);
        EXPECT_NEAR(vertices[254].position.y, centre.y + 0.4f * std::cos(end), 1e-5f);
    }
}

// Every vertex where the step angles put it, start + (sweep x t) / 64 in
// single precision with std::sin and std::cos, to within a float's rounding
// of the angle and of the result: steps found out of order, or drifting
// from one to the next, miss by far more.
TEST(GfxSliceDraws, EveryFillVertexLiesAtItsStepAngle) {
    struct Slice {
        float start, end, sizeStart, sizeEnd;
    };
    // Also covers an inner radius of 0, a first radius larger than the second, which must not be
    // swapped, and angles many turns from zero, where rounding is coarsest.
    const Slice cases[] = {
        {0, 0.25f, 0.5f, 1},       {0.1f, 0.35f, 0.15f, 0.3f},
        {0.3f, 0.1f, 0.3f, 0.4f},  {-0.1f, 0.1f, 0, 0.6f},
        {0, 2.5f, 0.4f, 0.2f},     {-3, 7, 0.3f, 0.4f},
        {0.2f, 0.2f, 0.1f, 0.5f},  {1000.1f, 1000.6f, 0.2f, 0.3f},
        {-250, -251.75f, 0.7f, 1}, {1e6f, 1e6f + 0.5f, 0.2f, 0.3f},
    };
    const Vec3 centre{0.2f, -0.1f, 0.5f};
    const auto draws = GfxRender::CaptureDraws(1080, 1920, [&] {
        for (const Slice& slice : cases)
            GFX::DrawCircleSliceFill(centre, kTeal, slice.start, slice.end, slice.sizeStart, slice.sizeEnd);
    });
    ASSERT_EQ(draws.size(), std::size(cases));
    constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
    for (size_t i = 0; i < draws.size(); ++i) {
        const Slice& slice = cases[i];
        SCOPED_TRACE("slice from " + std::to_string(slice.start) + " to " + std::to_string(slice.end));
        // Turns to radians as 2 x turns x pi; doubling a float is exact, so the only rounding is
        // in the product with pi.
        const float start = (slice.start + slice.start) * Platform::kPiFloat;
        const float difference = slice.end - slice.start;
        // Signed, so a backwards slice steps down from its start. The difference is taken in
        // turns, before scaling, so two large angles are not rounded to radians first and then
        // subtracted.
        const float sweep = (difference + difference) * Platform::kPiFloat;
        const std::vector<Platform::CapturedVertex>& vertices = draws[i].vertices;
        ASSERT_EQ(vertices.size(), 256u);
        for (size_t v = 0; v < vertices.size(); ++v) {
            const size_t quad = v / 4, corner = v % 4;
            // Corners 0 and 3 stand at the quad's own step, 1 and 2 at the next, so neighbouring
            // quads share an edge. Vertex 5 is quad 1, corner 1: step 2 on the first radius.
            // Vertex 254 is quad 63, corner 2: step 64, the end of the sweep.
            const size_t step = quad + (corner == 1 || corner == 2 ? 1 : 0);
            // 0.015625 is 1 / 64, a power of two, so this factor adds no rounding and step 64
            // gives back the whole sweep.
            const float angle = start + (sweep * static_cast<float>(step)) * 0.015625f;
            const float radius = corner < 2 ? slice.sizeStart : slice.sizeEnd;
            // An error in the angle moves the point by that error times the radius, and a float's
            // rounding grows with the angle's size; the last term covers adding the centre. At
            // radius 1 and a quarter turn this is about 6.6e-7.
            const float tolerance = radius * (std::abs(angle) + 2) * kEpsilon + 2 * kEpsilon;
            ASSERT_NEAR(vertices[v].position.x, centre.x + std::sin(angle) * radius, tolerance) << "vertex " << v;
            ASSERT_NEAR(vertices[v].position.y, centre.y + std::cos(angle) * radius, tolerance) << "vertex " << v;
            // The centre's z of 0.5 must not reach the vertices.
            ASSERT_EQ(vertices[v].position.z, 0.0f) << "vertex " << v;
        }
    }
}

// Two rotators in one frame with different sizes, so each record must hold its own draw's values
// and not those of the last call.
TEST(GfxRotatorDraws, SendsItsSevenPropertiesAndDrawsTheRotatorMesh) {
    const Vec3 centre{0.1f, -0.2f, 0.3f};
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        const auto draws = GfxRender::CaptureDraws(screen.width, screen.height, [&] {
            GFX::DrawRotator(centre, kTeal, 0.2f, 0.3f, kTurned);
            // The first size is the larger and no matrix is given: the sizes must arrive in
            // argument order, and the matrix as the identity.
            GFX::DrawRotator(centre, kTeal, 0.35f, 0.25f);
        });
        ASSERT_EQ(draws.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            ExpectMeshDraw(draws[i], "Gfx/Shader/RotatorShader", "RotatorMesh");
            // 4800 is 16 layers of 75 dashes with 4 vertices each.
            EXPECT_EQ(draws[i].vertexCount, 4800);
            EXPECT_EQ(draws[i].topology, Platform::MeshTopology::Quads);
        }
        ExpectProperties(draws[0], {{"SizeStart", PropertyKind::Float, {0.2f}},
                                    {"SizeEnd", PropertyKind::Float, {0.3f}},
                                    {"Color", PropertyKind::Color, Components(kTeal)},
                                    {"Position", PropertyKind::Vector, AsVector(centre)},
                                    {"AliasDistance", PropertyKind::Float, {screen.aliasDistance}},
                                    {"Aspect", PropertyKind::Float, {screen.aspect}},
                                    {"Matrix", PropertyKind::Matrix, Components(kTurned)}});
        EXPECT_EQ(draws[1].Property("SizeStart")->value[0], 0.35f);
        EXPECT_EQ(draws[1].Property("SizeEnd")->value[0], 0.25f);
        EXPECT_EQ(draws[1].Property("Matrix")->value, Mat4::Identity().m);
    }
}

TEST(GfxLineSliceRotatorDraws, AMissingShaderIsReportedOnceByPathAndItsDrawsSkipped) {
    // From a fresh renderer, so that no shader is cached from an earlier test.
    StartAfresh();
    // Every shape is drawn twice, so the second pass shows that a shader already found missing is
    // not reported again.
    const auto [draws, errors] = CaptureDrawsWithoutAssets([] {
        for (int twice = 0; twice < 2; ++twice) {
            GFX::DrawLine({}, {0.3f, 0, 0}, kTeal, 1);
            GFX::DrawCircleSlice({}, kTeal, 0, 0.3f, 0.1f, 0.2f);
            GFX::DrawCircleSliceFill({}, kTeal, 0, 0.3f, 0.1f, 0.2f);
            GFX::DrawRotator({}, kTeal, 0.1f, 0.2f);
        }
    });
    // The slots keep the materials of the missing shaders: later tests load the real ones.
    Velko::GfxProbe::EmptySlots();
    // The clean-up comes before the assertions because a failing ASSERT returns from the test at
    // once and would leave the missing shaders' materials to later tests.
    TestSupport::HeadlessSession(540, 960).LoseContext();

    // One pass makes 7 draws: the line, the outlined slice's two arcs and two sides, the fill and
    // the rotator. Skipped draws are still recorded.
    ASSERT_EQ(draws.size(), 2u * 7);
    for (const DrawRecord& draw : draws) EXPECT_TRUE(draw.skipped) << draw.shaderPath;
    for (const char* path : {"Gfx/Shader/LineShader", "Gfx/Shader/CircleSliceShader", "Gfx/Shader/GfxShader",
                             "Gfx/Shader/RotatorShader"}) {
        // Exactly one message must name each path. The line shader is used by three draws in each
        // pass, six in all, and still gets a single report.
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [&](const std::string& error) { return error.find(path) != std::string::npos; }),
                  1)
            << path;
    }
}

}  // namespace
