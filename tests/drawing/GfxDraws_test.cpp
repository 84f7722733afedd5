// What each drawing operation hands the platform: the properties and their
// values, the draws per call, when materials and meshes are made, where each
// shape shows, and that an invisible colour costs the GPU nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GfxDrawTest.h"
#include "GfxFirstUse.h"
#include "GfxProbe.h"
#include "GfxRender.h"
#include "platform/core/Angles.h"
#include "platform/render/GL.h"

namespace {
using namespace GfxDrawTest;
using Velko::GfxProbe;

// The centre's three components all differ, and so do the colour's four, so a draw that swaps or
// drops one fails the property checks. The alpha of 0.8 is above zero because a draw whose "Color"
// is fully transparent would be skipped.
const Vec3 kCentre{0.1f, -0.2f, 0.3f};
const ColorF kRed{0.9f, 0.1f, 0.2f, 0.8f};
// The product turns first and moves second, so the origin of the turned space lands exactly on
// (0.05, 0.1). The matrix is far from identity, which lets a test tell a matrix that was passed on
// from the default one.
const Mat4 kTurned = Mat4::Translation(0.05f, 0.1f, 0) * Mat4::RotationZ(0.5f);

// A caller's mesh of one triangle, in the current session (a mesh dies with
// the session it was made in).
Velko::Mesh TestTriangle() {
    // The name given here is the one a draw record reports as its mesh name, and the DrawMesh test
    // looks for it.
    Velko::Mesh mesh = Velko::Mesh::Create("TestTriangle");
    mesh.SetVertices({{0, 0, 0}, {0.2f, 0, 0}, {0, 0.2f, 0}});
    mesh.SetIndices({0, 1, 2}, Platform::MeshTopology::Triangles);
    return mesh;
}

// Expected values for one draw with the circle shader. The disc and the bar finish with such
// outlines too, so their tests reuse this list with their own radius and matrix. Position is a
// four-component vector whose last component is 0, and alias distance and aspect come from the
// screen case because they change with the frame size.
std::vector<ExpectedProperty> OutlineProperties(float size, const ScreenCase& screen, const Mat4& matrix) {
    return {{"Size", PropertyKind::Float, {size}},
            {"Color", PropertyKind::Color, Components(kRed)},
            {"Position", PropertyKind::Vector, {kCentre.x, kCentre.y, kCentre.z, 0}},
            {"AliasDistance", PropertyKind::Float, {screen.aliasDistance}},
            {"Aspect", PropertyKind::Float, {screen.aspect}},
            {"Matrix", PropertyKind::Matrix, Components(matrix)}};
}

// Two circles go into one frame with different sizes and matrices. Each record must hold the
// values of its own call, so a property left over from the first circle would show up in the
// second.
TEST(GfxDraws, CircleSendsSizeColourPositionAliasDistanceAspectMatrix) {
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        const auto draws = GfxRender::CaptureDraws(screen.width, screen.height, [] {
            GFX::DrawCircle(kCentre, kRed, 0.25f, kTurned);
            // No matrix is passed here, and the check below expects identity rather than the
            // previous call's kTurned.
            GFX::DrawCircle(kCentre, kRed, 0.125f);
        });
        // The count is an ASSERT because the lines below index into the vector; with too few
        // records they would read past its end.
        ASSERT_EQ(draws.size(), 2u);
        ExpectMeshDraw(draws[0], "Gfx/Shader/CircleShader", "CircleMesh");
        ExpectProperties(draws[0], OutlineProperties(0.25f, screen, kTurned));
        ExpectProperties(draws[1], OutlineProperties(0.125f, screen, Mat4::Identity()));
    }
}

// One call gives two draws, and their order is checked by index: the disc first, then the outline
// at the same radius and with the same matrix. The disc's property list has no "AliasDistance";
// only the outline's does.
TEST(GfxDraws, CircleFillDrawsTheDiscWithoutAliasDistanceThenItsOutline) {
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        const auto draws = GfxRender::CaptureDraws(screen.width, screen.height,
                                                   [] { GFX::DrawCircleFill(kCentre, kRed, 0.3f, kTurned); });
        ASSERT_EQ(draws.size(), 2u);
        ExpectMeshDraw(draws[0], "Gfx/Shader/CircleFillShader", "CircleFillMesh");
        ExpectProperties(draws[0], {{"Size", PropertyKind::Float, {0.3f}},
                                    {"Color", PropertyKind::Color, Components(kRed)},
                                    {"Position", PropertyKind::Vector, {kCentre.x, kCentre.y, kCentre.z, 0}},
                                    {"Aspect", PropertyKind::Float, {screen.aspect}},
                                    {"Matrix", PropertyKind::Matrix, Components(kTurned)}});
        ExpectMeshDraw(draws[1], "Gfx/Shader/CircleShader", "CircleMesh");
        ExpectProperties(draws[1], OutlineProperties(0.3f, screen, kTurned));
    }
}

// One call gives three draws: the bar, which receives both radii, then a circle outline at 0.2 and
// another at 0.3. The bar's own list has no "Matrix", and both outlines are expected with
// identity.
TEST(GfxDraws, CircleBarDrawsTheBarThenTheInnerAndTheOuterOutline) {
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        const auto draws =
            GfxRender::CaptureDraws(screen.width, screen.height, [] { GFX::DrawCircleBar(kCentre, kRed, 0.2f, 0.3f); });
        ASSERT_EQ(draws.size(), 3u);
        ExpectMeshDraw(draws[0], "Gfx/Shader/CircleBarShader", "CircleBarMesh");
        ExpectProperties(draws[0], {{"SizeStart", PropertyKind::Float, {0.2f}},
                                    {"SizeEnd", PropertyKind::Float, {0.3f}},
                                    {"Color", PropertyKind::Color, Components(kRed)},
                                    {"Position", PropertyKind::Vector, {kCentre.x, kCentre.y, kCentre.z, 0}},
                                    {"AliasDistance", PropertyKind::Float, {screen.aliasDistance}},
                                    {"Aspect", PropertyKind::Float, {screen.aspect}}});
        ExpectMeshDraw(draws[1], "Gfx/Shader/CircleShader", "CircleMesh");
        ExpectProperties(draws[1], OutlineProperties(0.2f, screen, Mat4::Identity()));
        ExpectMeshDraw(draws[2], "Gfx/Shader/CircleShader", "CircleMesh");
        ExpectProperties(draws[2], OutlineProperties(0.3f, screen, Mat4::Identity()));
    }
}

TEST(GfxDraws, DrawMeshSendsAspectColourAndTheMatrixAsRotationMatrix) {
    // The session is opened before the triangle is made, at the same size CaptureDraws uses, so
    // that the mesh belongs to the session that draws it.
    TestSupport::HeadlessSession(1080, 1920);
    const Velko::Mesh triangle = TestTriangle();
    const auto draws = GfxRender::CaptureDraws(1080, 1920, [&] { GFX::DrawMesh(triangle, kRed, kTurned); });
    ASSERT_EQ(draws.size(), 1u);
    ExpectMeshDraw(draws[0], "Gfx/Shader/PolygonShader", "TestTriangle");
    // Aspect is height over width: 1920 / 1080 = 1.7777778. The caller's matrix arrives under the
    // name "RotationMatrix", not "Matrix" as for the circles, although it also carries a
    // translation.
    ExpectProperties(draws[0], {{"Aspect", PropertyKind::Float, {1.7777778f}},
                                {"Color", PropertyKind::Color, Components(kRed)},
                                {"RotationMatrix", PropertyKind::Matrix, Components(kTurned)}});
}

// The clear is an immediate-mode quad rather than a mesh draw, so its record is checked by
// primitive and vertices instead of by mesh name.
TEST(GfxDraws, ClearScreenSendsTheNormalisedFrameAsOneQuad) {
    const auto draws = GfxRender::CaptureDraws(1080, 1920, [] { GFX::ClearScreen(kRed); });
    ASSERT_EQ(draws.size(), 1u);
    const DrawRecord& clear = draws[0];
    EXPECT_EQ(clear.kind, Platform::DrawKind::Immediate);
    EXPECT_EQ(clear.shaderPath, "Gfx/Shader/ClearShader");
    EXPECT_EQ(clear.primitive, Platform::Immediate::Primitive::Quads);
    EXPECT_FALSE(clear.skipped);
    ExpectProperties(clear, {{"Matrix", PropertyKind::Matrix, Components(Mat4::Identity())},
                             {"Color", PropertyKind::Color, Components(kRed)}});
    // The corners follow the perimeter from (-1, 1), so each vertex shares an edge with the next.
    // Positions are compared exactly and in order; the same four corners in another order would
    // fail.
    const std::vector<Vec3> corners{{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}};
    ASSERT_EQ(clear.vertices.size(), corners.size());
    for (size_t i = 0; i < corners.size(); ++i) EXPECT_EQ(clear.vertices[i].position, corners[i]) << "corner " << i;
}

// Where a shape shows, in the drawing space.
struct Extent {
    // The order is that of two opposite corners, with y growing upwards, unlike RectF's position
    // and size. The initialisers below depend on it.
    double left, bottom, right, top;
};

// Every shape, painted in one colour, and the extent it covers.
struct ColouredShape {
    const char* name;
    // The colour is a parameter so that the same shape can be painted once opaque and once with
    // zero alpha.
    std::function<void(const ColorF&)> paint;
    Extent extent;
};

// The turned triangle's corners: the matrix acts in the drawing space.
Extent TurnedTriangleExtent() {
    // The extent starts inside out, so the first corner replaces all four sides and no starting
    // value can survive.
    Extent extent{1e9, 1e9, -1e9, -1e9};
    for (const Vec3& corner : {Vec3{0, 0, 0}, Vec3{0.2f, 0, 0}, Vec3{0, 0.2f, 0}}) {
        // Elements 0, 4 and 12 form the matrix's x row, and 1, 5 and 13 its y row. The z column is
        // left out because all three corners have z = 0. The corner at the origin therefore maps
        // to (0.05, 0.1).
        const double x = kTurned.m[0] * corner.x + kTurned.m[4] * corner.y + kTurned.m[12];
        const double y = kTurned.m[1] * corner.x + kTurned.m[5] * corner.y + kTurned.m[13];
        // The whole right-hand side is built from the old extent before it is assigned, so no side
        // is computed from a half-updated value.
        extent = {std::min(extent.left, x), std::min(extent.bottom, y), std::max(extent.right, x),
                  std::max(extent.top, y)};
    }
    return extent;
}

std::vector<ColouredShape> ColouredShapes() {
    // The rectangle is given as position and size, while the extent holds far edges: right is -0.3
    // + 0.45 = 0.15 and top is 0.1 + 0.3 = 0.4.
    const Platform::RectF box{-0.3f, 0.1f, 0.45f, 0.3f};
    const Extent boxExtent{-0.3, 0.1, 0.15, 0.4};
    // From +y a 0.3 turn clockwise, between radii 0.1 and 0.2.
    const Extent sliceExtent{0, 0.2 * std::cos(0.6 * Platform::kPi), 0.2, 0.2};
    // The slice sweeps 0.3 of a turn, or 108 degrees, from +y through +x. Its left side is
    // therefore the y axis at 0, its right and top reach the outer radius 0.2, and its lowest
    // point is the outer corner at the end, 0.2 * cos(108 degrees), about -0.062.
    return {
        {"DrawCircle", [](const ColorF& c) { GFX::DrawCircle({}, c, 0.3f); }, {-0.3, -0.3, 0.3, 0.3}},
        {"DrawCircleFill",
         [](const ColorF& c) {
             // The centre is off the origin so that a lost position would show: 0.1 - 0.3 = -0.2
             // and 0.1 + 0.3 = 0.4.
             GFX::DrawCircleFill({0.1f, 0.1f, 0}, c, 0.3f);
         },
         {-0.2, -0.2, 0.4, 0.4}},
        {"DrawCircleBar", [](const ColorF& c) { GFX::DrawCircleBar({}, c, 0.1f, 0.4f); }, {-0.4, -0.4, 0.4, 0.4}},
        {"DrawMesh", [](const ColorF& c) { GFX::DrawMesh(TestTriangle(), c, kTurned); }, TurnedTriangleExtent()},
        {"DrawLine",
         [](const ColorF& c) {
             // The extent spans only the two end points, so whatever the stroke adds around them
             // has to stay within the test's pixel tolerance.
             GFX::DrawLine({}, {0.3f, 0.1f, 0}, c, 1);
         },
         {0, 0, 0.3, 0.1}},
        {"DrawCircleSlice", [](const ColorF& c) { GFX::DrawCircleSlice({}, c, 0, 0.3f, 0.1f, 0.2f); }, sliceExtent},
        {"DrawCircleSliceFill", [](const ColorF& c) { GFX::DrawCircleSliceFill({}, c, 0, 0.3f, 0.1f, 0.2f); },
         sliceExtent},
        {"DrawRotator", [](const ColorF& c) { GFX::DrawRotator({}, c, 0.1f, 0.2f); }, {-0.2, -0.2, 0.2, 0.2}},
        {"DrawRectangle", [box](const ColorF& c) { GFX::DrawRectangle(box, c); }, boxExtent},
        {"DrawRectangleFill", [box](const ColorF& c) { GFX::DrawRectangleFill(box, c); }, boxExtent},
        {"DrawRectangleArc", [box](const ColorF& c) { GFX::DrawRectangleArc(box, c, 0.07f); }, boxExtent},
        {"DrawRectangleArcFill", [box](const ColorF& c) { GFX::DrawRectangleArcFill(box, c, 0.07f); }, boxExtent},
    };
}

// In a visible colour every shape compiles, is sent and shows over exactly
// its extent (give or take its soft edge). In an invisible one the shaders
// that take their alpha from "Color" are skipped by the platform; the fills
// in the general material carry theirs in the vertex colour and blend to
// nothing. Either way no pixel changes.
TEST(GfxDraws, EveryShapeShowsOverItsExtentAndAnInvisibleOneChangesNoPixel) {
    const ColorF background{0.3f, 0.5f, 0.7f, 1};
    // The background in bytes, rounded to nearest: 0.3 * 255 = 76.5 gives 77, 127.5 gives 128 and
    // 178.5 gives 179. It must be changed together with the colour above, or untouched pixels
    // would count as ink.
    const TestSupport::Rgba backgroundPixel{77, 128, 179, 255};
    constexpr int kWidth = 540, kHeight = 960;
    constexpr double kSoftEdgePixels = 3;
    for (const ColouredShape& shape : ColouredShapes()) {
        for (const float alpha : {1.0f, 0.0f}) {
            SCOPED_TRACE(std::string(shape.name) + (alpha > 0 ? " visible" : " invisible"));
            const ColorF colour{1, 0, 0, alpha};
            // The shape is painted twice: here for its draw records, and below over the background
            // for its pixels.
            const std::vector<DrawRecord> draws =
                GfxRender::CaptureDraws(kWidth, kHeight, [&] { shape.paint(colour); });
            // Skipped draws are recorded too, so even an invisible shape must leave records.
            // Without this check the loop below could pass by checking nothing.
            ASSERT_FALSE(draws.empty());
            for (const DrawRecord& draw : draws) {
                // At alpha 0 both draws of DrawCircleFill must be skipped, while
                // DrawCircleSliceFill, which uses GfxShader, must still be sent. At alpha 1 no
                // draw may be skipped.
                const bool colourAlpha = draw.shaderPath != "Gfx/Shader/GfxShader";
                EXPECT_EQ(draw.skipped, colourAlpha && alpha == 0) << draw.shaderPath;
            }
            const GfxRender::Frame frame = GfxRender::Render(
                kWidth, kHeight, [&] { shape.paint(colour); }, background);
            const TestSupport::InkBox ink = TestSupport::FindInk(frame.pixels, kWidth, kHeight, backgroundPixel, 8);
            if (alpha == 0) {
                EXPECT_EQ(ink.count, 0);
                // Without ink there is no box to compare with the extent.
                continue;
            }
            ASSERT_GT(ink.count, 0);
            EXPECT_NEAR(ink.left, frame.PixelX(shape.extent.left), kSoftEdgePixels);
            // The box's right and bottom are the last inked pixels, so one is added to reach the
            // far edge that the extent describes.
            EXPECT_NEAR(ink.right + 1, frame.PixelX(shape.extent.right), kSoftEdgePixels);
            EXPECT_NEAR(ink.top, frame.PixelY(shape.extent.top), kSoftEdgePixels);
            EXPECT_NEAR(ink.bottom + 1, frame.PixelY(shape.extent.bottom), kSoftEdgePixels);
        }
    }
}

using FirstDrawCase = GfxFirstUse::FirstDrawCase<GfxProbe::Slots>;

// Each row gives a paint call, the slots it must fill, and the shaders and meshes it must load or
// build. Rows with nine flags expect the six later slots to stay empty.
std::vector<FirstDrawCase> FirstDrawCases() {
    // Being static, the triangle can be used by a lambda without a capture and still exists when
    // the lambda runs after this function has returned.
    static const Velko::Mesh triangle = TestTriangle();
    //                            mat    clear  circle bar    fill   poly   cMesh  bMesh  fMesh
    return {
        {"DrawCircle",
         [] { GFX::DrawCircle({}, kRed, 0.2f); },
         {false, false, true, false, false, false, true, false, false},
         {"Gfx/Shader/CircleShader"},
         {"CircleMesh"}},
        {"DrawCircleFill",
         [] { GFX::DrawCircleFill({}, kRed, 0.2f); },
         {false, false, true, false, true, false, true, false, true},
         {"Gfx/Shader/CircleFillShader", "Gfx/Shader/CircleShader"},
         {"CircleFillMesh", "CircleMesh"}},
        {"DrawCircleBar",
         [] { GFX::DrawCircleBar({}, kRed, 0.2f, 0.3f); },
         {false, false, true, true, false, false, true, true, false},
         {"Gfx/Shader/CircleBarShader", "Gfx/Shader/CircleShader"},
         {"CircleBarMesh", "CircleMesh"}},
        {"ClearScreen",
         [] { GFX::ClearScreen(kRed); },
         {false, true, false, false, false, false, false, false, false},
         {"Gfx/Shader/ClearShader"},
         {}},
        {"DrawMesh",
         [] { GFX::DrawMesh(triangle, kRed, Mat4::Identity()); },
         {false, false, false, false, false, true, false, false, false},
         {"Gfx/Shader/PolygonShader"},
         {}},
        // then: line, slice and rotator materials; line, slice and rotator meshes
        {"DrawLine",
         [] {
             // This row needs all fifteen flags: the tenth is the line material and the thirteenth
             // the line mesh. DrawCircleSlice sets both as well, next to its own pair, because it
             // also draws with LineShader.
             GFX::DrawLine({}, {0.3f, 0.1f, 0}, kRed, 1);
         },
         {false, false, false, false, false, false, false, false, false, true, false, false, true, false, false},
         {"Gfx/Shader/LineShader"},
         {"LineMesh"}},
        {"DrawCircleSlice",
         [] { GFX::DrawCircleSlice({}, kRed, 0, 0.3f, 0.1f, 0.2f); },
         {false, false, false, false, false, false, false, false, false, true, true, false, true, true, false},
         {"Gfx/Shader/CircleSliceShader", "Gfx/Shader/LineShader"},
         {"CircleSliceMesh", "LineMesh"}},
        {"DrawCircleSliceFill",
         [] { GFX::DrawCircleSliceFill({}, kRed, 0, 0.3f, 0.1f, 0.2f); },
         {true, false, false, false, false, false, false, false, false},
         {"Gfx/Shader/GfxShader"},
         {}},
        {"DrawRotator",
         [] { GFX::DrawRotator({}, kRed, 0.1f, 0.2f); },
         {false, false, false, false, false, false, false, false, false, false, false, true, false, false, true},
         {"Gfx/Shader/RotatorShader"},
         {"RotatorMesh"}},
    };
}

TEST(GfxDraws, AFirstShapeLoadsAndBuildsOnlyItsOwnResourcesAndOnlyOnce) {
    for (const FirstDrawCase& shape : FirstDrawCases()) {
        SCOPED_TRACE(shape.name);
        // Every shape starts with empty slots. Otherwise the circle material left by one shape
        // would still be filled when the next is checked, and would hide a load that should
        // happen.
        StartAfresh();
        GfxRender::Render(540, 960, shape.paint);
        // The comparison covers the full set of slots, so a shape that fills one it does not need
        // fails just like one that misses its own.
        EXPECT_EQ(GfxProbe::Filled(), shape.filled);
        GfxFirstUse::ExpectLoadedAndBuiltOnce(shape.paint, shape.shaders, shape.meshes);
    }
}

TEST(GfxDraws, ALostContextKeepsTheSlotsAndTheNextDrawLoadsAndBuildsNothing) {
    GfxRender::Render(540, 960, [] { GFX::DrawCircleBar({}, kRed, 0.2f, 0.3f); });
    const GfxProbe::Slots filled = GfxProbe::Filled();
    // The counters are cleared after the first draw has done its loading and before the context is
    // lost, so anything reloaded during the loss or by the next draw is counted.
    Platform::Stats::Reset();
    TestSupport::HeadlessSession(540, 960).LoseContext();
    EXPECT_EQ(GfxProbe::Filled(), filled);

    const GfxRender::Frame frame = GfxRender::Render(540, 960, [] {
        GFX::DrawCircleBar({}, {1, 1, 1, 1}, 0.2f, 0.3f);
    });
    for (const char* shader : {"Gfx/Shader/CircleBarShader", "Gfx/Shader/CircleShader"}) {
        EXPECT_EQ(Platform::Stats::ShaderLoads(shader), 0) << shader;
        EXPECT_EQ(Platform::Stats::MaterialCreations(shader), 0) << shader;
    }
    EXPECT_EQ(Platform::Stats::MeshBuilds("CircleBarMesh"), 0);
    EXPECT_EQ(Platform::Stats::MeshBuilds("CircleMesh"), 0);
    // And it draws: the middle of the ring, straight above the centre, is white.
    const int ringY = static_cast<int>(frame.PixelY(0.25));
    // The ring lies between radii 0.2 and 0.3, so y = 0.25 at the middle column is well inside it
    // and away from the soft edges.
    EXPECT_TRUE(TestSupport::Near(frame.At(frame.width / 2, ringY), {255, 255, 255, 255}, 1));
}

TEST(GfxDraws, AMissingShaderIsReportedByPathAndDrawsNothing) {
    // The slots have to be emptied first: shaders already held from an earlier test would draw
    // without being looked up in the empty folder.
    StartAfresh();
    const WithoutAssets missing = CaptureDrawsWithoutAssets([] { GFX::DrawCircleFill({}, kRed, 0.3f); });

    // The disc and its outline are both still recorded, but as skipped, so the failure shows in
    // the flags and not in the count.
    ASSERT_EQ(missing.draws.size(), 2u);
    for (const DrawRecord& draw : missing.draws) EXPECT_TRUE(draw.skipped) << draw.shaderPath;
    // Looks for the path anywhere in a logged message, so the rest of the wording can change
    // without failing the test.
    auto mentions = [&](const std::string& path) {
        for (const std::string& error : missing.errors)
            if (error.find(path) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("Gfx/Shader/CircleFillShader"));
    EXPECT_TRUE(mentions("Gfx/Shader/CircleShader"));

    // With the assets back the same slots recover at the next use.
    StartAfresh();
    // The helper has already restored the assets root and the slots are empty again, so this draw
    // looks up both shaders anew.
    const std::vector<DrawRecord> draws =
        GfxRender::CaptureDraws(540, 960, [] { GFX::DrawCircleFill({}, kRed, 0.3f); });
    ASSERT_EQ(draws.size(), 2u);
    for (const DrawRecord& draw : draws) EXPECT_FALSE(draw.skipped) << draw.shaderPath;
}

TEST(GfxTextures, TexelsComeFromTheColoursInOrderAndTheRestStayOpaqueWhite) {
    TestSupport::HeadlessSession(540, 960);
    const std::vector<ColorF> colours{{1, 0, 0, 1}, {0, 0.2f, 1, 0.6f}};
    const std::list<ColorF> listed(colours.begin(), colours.end());
    // 0xAABBGGRR, as the texture keeps them.
    const std::vector<uint32_t> expected{0xFF0000FFu, 0x99FF3300u, 0xFFFFFFFFu, 0xFFFFFFFFu};
    // Both entry points must give the same texels. The second colour becomes alpha 0.6 * 255 = 153
    // = 0x99, blue 0xFF, green 0.2 * 255 = 51 = 0x33 and red 0, hence 0x99FF3300; the two texels
    // without a colour stay 0xFFFFFFFF.
    for (const Velko::Texture& texture :
         {GFX::CreateTextureFromArray(colours, 4), GFX::CreateTextureFromList(listed, 4)}) {
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture.Width(), 4);
        EXPECT_EQ(texture.Height(), 1);
        EXPECT_EQ(texture.GetPixels32(), expected);
    }
    // A longer input fills `size` texels and stops.
    EXPECT_EQ(GFX::CreateTextureFromArray(colours, 1).GetPixels32(), std::vector<uint32_t>{0xFF0000FFu});
}

// Sizes from 1 to the GL's own limit are made; outside it nothing is, and the
// error says why.
TEST(GfxTextures, SizesUpToTheGLsLimitAreMadeAndOthersRefusedWithWhy) {
    // The GL query below needs a current context, which the session provides.
    TestSupport::HeadlessSession(540, 960);
    GLint glLimit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glLimit);
    // The 4097 case shows that no fixed limit of 4096 applies, which only works where the GL
    // itself allows more than that.
    ASSERT_GT(glLimit, 4096) << "this GL cannot show that the limit is its own";
    const struct {
        int size;
        bool made;
        // A fragment the message must contain, not the whole text; it is empty for sizes that are
        // made.
        std::string error;
    } cases[] = {
        {glLimit, true, ""},
        {4097, true, ""},
        {glLimit + 1, false, std::to_string(glLimit + 1) + "x1 is outside 1.." + std::to_string(glLimit)},
        {0, false, "0x1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        Velko::Texture fromArray, fromList;
        const std::vector<std::string> errors = ErrorsLoggedBy([&] {
            fromArray = GFX::CreateTextureFromArray({{1, 0, 0, 1}}, c.size);
            fromList = GFX::CreateTextureFromList({{1, 0, 0, 1}}, c.size);
        });
        for (const Velko::Texture& texture : {fromArray, fromList}) {
            // A refused size gives a texture that converts to false, and its width is read only
            // when one was made.
            EXPECT_EQ(static_cast<bool>(texture), c.made);
            if (c.made) {
                EXPECT_EQ(texture.Width(), c.size);
            }
        }
        if (c.made) {
            // The streamed message is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            // One error is expected from each of the two calls, so a size refused silently by
            // either of them fails here.
            ASSERT_EQ(errors.size(), 2u);
            for (const std::string& error : errors) EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

}  // namespace
