// What the rectangle operations hand the platform: properties in order, the
// fills' immediate vertices, the draws per call, and when materials and meshes
// are made.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GfxDrawTest.h"
#include "GfxFirstUse.h"
#include "GfxProbe.h"
#include "GfxRectangleProbe.h"
#include "GfxRender.h"

namespace {
using namespace GfxDrawTest;
using Platform::RectF;
using Velko::GfxRectangleProbe;
namespace Immediate = Platform::Immediate;

// Spans x from -0.3 to 0.15 and y from 0.1 to 0.4.
const RectF kBox{-0.3f, 0.1f, 0.45f, 0.3f};
// Four different components, so swapped channels or a dropped alpha would show up in a comparison.
const ColorF kTeal{0.1f, 0.7f, 0.6f, 0.75f};
constexpr float kArc = 0.07f;

// The rectangle goes out as given, and only the last two values depend on the screen.
std::vector<ExpectedProperty> RectangleProperties(const RectF& r, const ScreenCase& screen) {
    return {{"X", PropertyKind::Float, {r.x}},
            {"Y", PropertyKind::Float, {r.y}},
            {"Width", PropertyKind::Float, {r.width}},
            {"Height", PropertyKind::Float, {r.height}},
            {"Color", PropertyKind::Color, Components(kTeal)},
            {"AliasDistance", PropertyKind::Float, {screen.aliasDistance}},
            {"Aspect", PropertyKind::Float, {screen.aspect}}};
}

// X and Y stay at the rectangle's own corner, while each side loses one radius at both ends. kBox
// with kArc gives Width 0.45 - 0.14 = 0.31 and Height 0.3 - 0.14 = 0.16. Nothing is clamped, so a
// radius that is too large gives a negative side and a negative radius a longer one.
std::vector<ExpectedProperty> RectangleArcProperties(const RectF& r, float arc, const ScreenCase& screen) {
    return {{"X", PropertyKind::Float, {r.x}},
            {"Y", PropertyKind::Float, {r.y}},
            {"Width", PropertyKind::Float, {r.width - (arc + arc)}},
            {"Height", PropertyKind::Float, {r.height - (arc + arc)}},
            {"Arc", PropertyKind::Float, {arc}},
            {"Color", PropertyKind::Color, Components(kTeal)},
            {"AliasDistance", PropertyKind::Float, {screen.aliasDistance}},
            {"Aspect", PropertyKind::Float, {screen.aspect}}};
}

// An immediate fill in the general material: only "Aspect", the vertices in
// order, each in the call's colour, drawn from the orthographic projection.
void ExpectFill(const DrawRecord& draw, Immediate::Primitive primitive, const std::vector<Vec3>& corners,
                const ScreenCase& screen) {
    EXPECT_EQ(draw.kind, Platform::DrawKind::Immediate);
    EXPECT_EQ(draw.shaderPath, "Gfx/Shader/GfxShader");
    EXPECT_EQ(draw.primitive, primitive);
    EXPECT_FALSE(draw.skipped);
    ExpectProperties(draw, {{"Aspect", PropertyKind::Float, {screen.aspect}}});
    // Fatal, because the loop below indexes the recorded vertices by the expected count.
    ASSERT_EQ(draw.vertices.size(), corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        // Within single-precision error: the build's optimiser may round a sum differently.
        EXPECT_FLOAT_EQ(draw.vertices[i].position.x, corners[i].x) << "vertex " << i;
        EXPECT_FLOAT_EQ(draw.vertices[i].position.y, corners[i].y) << "vertex " << i;
        // Depth and colour are passed through without arithmetic, so they are compared exactly,
        // unlike x and y.
        EXPECT_EQ(draw.vertices[i].position.z, 0.0f) << "vertex " << i;
        EXPECT_EQ(draw.vertices[i].color, kTeal) << "vertex " << i;
    }
}

TEST(GfxRectangleDraws, AnOutlineSendsItsRectangleColourAliasDistanceAndAspect) {
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        const RectF small{0.2f, -0.4f, 0.1f, 0.05f};
        // Two different rectangles in one capture: the second draw must carry its own values, not
        // those left from the first.
        const auto draws = GfxRender::CaptureDraws(screen.width, screen.height, [&] {
            GFX::DrawRectangle(kBox, kTeal);
            GFX::DrawRectangle(small, kTeal);
        });
        ASSERT_EQ(draws.size(), 2u);
        ExpectMeshDraw(draws[0], "Gfx/Shader/RectangleShader", "RectangleMesh");
        // 16 layers of two squares with four vertices each: 16 * 8 = 128.
        EXPECT_EQ(draws[0].vertexCount, 128);
        ExpectProperties(draws[0], RectangleProperties(kBox, screen));
        ExpectProperties(draws[1], RectangleProperties(small, screen));
    }
}

TEST(GfxRectangleDraws, AFillDrawsOneQuadThenTheOutlineInTheSameColour) {
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        const auto draws =
            GfxRender::CaptureDraws(screen.width, screen.height, [] { GFX::DrawRectangleFill(kBox, kTeal); });
        ASSERT_EQ(draws.size(), 2u);
        // The far edges are sums, here 0.15 and 0.4. The quad runs from the lower left corner
        // through lower right and upper right to upper left.
        const float right = kBox.x + kBox.width, top = kBox.y + kBox.height;
        ExpectFill(draws[0], Immediate::Primitive::Quads,
                   {{kBox.x, kBox.y, 0}, {right, kBox.y, 0}, {right, top, 0}, {kBox.x, top, 0}}, screen);
        // The vertices already hold drawing coordinates, so a model matrix other than identity
        // would move the fill away from its outline.
        EXPECT_EQ(draws[0].model, Platform::Mat4::Identity());
        ExpectMeshDraw(draws[1], "Gfx/Shader/RectangleShader", "RectangleMesh");
        ExpectProperties(draws[1], RectangleProperties(kBox, screen));
    }
}

TEST(GfxRectangleDraws, ARoundedOutlineSendsTheSidesBetweenTheCornerCentres) {
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        const auto draws = GfxRender::CaptureDraws(screen.width, screen.height, [] {
            GFX::DrawRectangleArc(kBox, kTeal, kArc);
            // This radius is half of kBox's height, so the Height sent is 0.3 - (0.15 + 0.15) = 0:
            // the corner centres meet and only the horizontal sides keep a length.
            GFX::DrawRectangleArc(kBox, kTeal, 0.15f);
        });
        ASSERT_EQ(draws.size(), 2u);
        ExpectMeshDraw(draws[0], "Gfx/Shader/RectangleArcShader", "RectangleArcMesh");
        // 33 rings of 255 segments, each with two endpoints of its own: 33 * 255 * 2 = 16830.
        EXPECT_EQ(draws[0].vertexCount, 16830);
        ExpectProperties(draws[0], RectangleArcProperties(kBox, kArc, screen));
        ExpectProperties(draws[1], RectangleArcProperties(kBox, 0.15f, screen));
    }
}

// The rounded fill's pieces as they are to be computed, in single precision.
std::vector<Vec3> BandCorners(const RectF& r, float a) {
    // Three quads that touch without overlapping: the full-width middle band, then the bottom and
    // the top band between the corner centres. With kBox and 0.07 the middle covers y 0.17 to
    // 0.33, and the other two cover x -0.23 to 0.08. Overlap would blend a translucent colour
    // twice. The order of the corners matters too, as ExpectFill compares by index: the top band
    // starts at the outer edge and runs down to the middle one.
    const float x = r.x, y = r.y, w = r.width, h = r.height;
    return {{x, y + a, 0},     {x + w, y + a, 0},       {x + w, (y + h) - a, 0},       {x, (y + h) - a, 0},
            {x + a, y, 0},     {(x + w) - a, y, 0},     {(x + w) - a, y + a, 0},       {x + a, y + a, 0},
            {x + a, y + h, 0}, {(x + w) - a, y + h, 0}, {(x + w) - a, (y + h) - a, 0}, {x + a, (y + h) - a, 0}};
}

// Fills the four squares that the bands leave open, each with a quarter disc of 16 triangles
// around the corner's centre.
std::vector<Vec3> FanCorners(const RectF& r, float a) {
    const float x = r.x, y = r.y, w = r.width, h = r.height;
    // The centre of a quarter circle and the side it opens to. Only the signs of sx and sy are
    // used, never their size.
    struct Corner {
        float cx, cy, sx, sy;
    };
    // Lower left, lower right, upper left, upper right; the vertices are compared in this order.
    const Corner corners[] = {{x + a, y + a, -1, -1},
                              {(x + w) - a, y + a, 1, -1},
                              {x + a, (y + h) - a, -1, 1},
                              {(x + w) - a, (y + h) - a, 1, 1}};
    std::vector<Vec3> vertices;
    for (const Corner& c : corners) {
        auto at = [&](int i) {
            // Sixteenths of a quarter turn: i = 0 gives 0, i = 8 about 0.785 and i = 16 about
            // 1.571. As the sine drives x and the cosine y, each fan starts straight below or
            // above its centre and ends beside it.
            const float angle = (static_cast<float>(i) * 1.5707964f) * 0.0625f;
            const float dx = std::sin(angle) * a, dy = std::cos(angle) * a;
            // Both signs use the same offsets, so the four fans are mirror images of one another.
            return Vec3{c.sx > 0 ? c.cx + dx : c.cx - dx, c.sy > 0 ? c.cy + dy : c.cy - dy, 0};
        };
        // Each triangle starts at the arc point where the one before it ended. Both are computed
        // from the same i, so they match exactly and leave no gap.
        for (int i = 0; i < 16; ++i) vertices.insert(vertices.end(), {{c.cx, c.cy, 0}, at(i), at(i + 1)});
    }
    return vertices;
}

TEST(GfxRectangleDraws, ARoundedFillSendsThreeBandsThenFourFansAndNoOutline) {
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        const auto draws =
            GfxRender::CaptureDraws(screen.width, screen.height, [] { GFX::DrawRectangleArcFill(kBox, kTeal, kArc); });
        // Exactly two: quads and triangles are different primitives and so separate draws, and an
        // outline would make a third.
        ASSERT_EQ(draws.size(), 2u);
        ExpectFill(draws[0], Immediate::Primitive::Quads, BandCorners(kBox, kArc), screen);
        ExpectFill(draws[1], Immediate::Primitive::Triangles, FanCorners(kBox, kArc), screen);
        // 4 corners * 16 triangles * 3 vertices.
        EXPECT_EQ(draws[1].vertices.size(), 192u);
    }
}

// No size or radius is clamped, swapped or rejected on the way. The first case, height 0.2 with
// arc 0.15, must send Height 0.2 - 0.3 = -0.1, and the negative arc must widen 0.4 to 0.5.
TEST(GfxRectangleDraws, OddSizesAndRadiiReachTheShadersUnchanged) {
    struct OddCase {
        const char* name;
        RectF rectangle;
        float arc;
    };
    const OddCase cases[] = {
        {"arc beyond half the height", {-0.2f, -0.1f, 0.4f, 0.2f}, 0.15f},
        {"zero width", {0.1f, 0.1f, 0, 0.2f}, 0.05f},
        {"negative width and height", {0.1f, 0.1f, -0.3f, -0.2f}, 0.05f},
        {"negative arc", {-0.2f, -0.1f, 0.4f, 0.2f}, -0.05f},
    };
    const ScreenCase& screen = kScreens[0];
    for (const OddCase& odd : cases) {
        SCOPED_TRACE(odd.name);
        const auto draws = GfxRender::CaptureDraws(screen.width, screen.height, [&] {
            GFX::DrawRectangleFill(odd.rectangle, kTeal);
            GFX::DrawRectangleArcFill(odd.rectangle, kTeal, odd.arc);
            GFX::DrawRectangleArc(odd.rectangle, kTeal, odd.arc);
        });
        // Quad and outline from the plain fill, bands and fans from the rounded fill, then the
        // rounded outline: 2 + 2 + 1. The indices below rely on this order.
        ASSERT_EQ(draws.size(), 5u);
        for (const DrawRecord& draw : draws) EXPECT_FALSE(draw.skipped) << draw.shaderPath;
        ExpectProperties(draws[1], RectangleProperties(odd.rectangle, screen));
        ExpectFill(draws[2], Immediate::Primitive::Quads, BandCorners(odd.rectangle, odd.arc), screen);
        ExpectFill(draws[3], Immediate::Primitive::Triangles, FanCorners(odd.rectangle, odd.arc), screen);
        ExpectProperties(draws[4], RectangleArcProperties(odd.rectangle, odd.arc, screen));
    }
}

using FirstDrawCase = GfxFirstUse::FirstDrawCase<GfxRectangleProbe::Slots>;

// Each row gives the slots that must be filled after this draw alone, then the shaders and meshes
// it needs. The plain fill also needs the outline's resources because it draws the outline itself;
// the rounded fill is all immediate vertices and needs no mesh.
const FirstDrawCase kFirstDraws[] = {
    //                                                      mat    rect   arc    rMesh  aMesh
    {"DrawRectangle",
     [] { GFX::DrawRectangle(kBox, kTeal); },
     {false, true, false, true, false},
     {"Gfx/Shader/RectangleShader"},
     {"RectangleMesh"}},
    {"DrawRectangleFill",
     [] { GFX::DrawRectangleFill(kBox, kTeal); },
     {true, true, false, true, false},
     {"Gfx/Shader/GfxShader", "Gfx/Shader/RectangleShader"},
     {"RectangleMesh"}},
    {"DrawRectangleArc",
     [] { GFX::DrawRectangleArc(kBox, kTeal, kArc); },
     {false, false, true, false, true},
     {"Gfx/Shader/RectangleArcShader"},
     {"RectangleArcMesh"}},
    {"DrawRectangleArcFill",
     [] { GFX::DrawRectangleArcFill(kBox, kTeal, kArc); },
     {true, false, false, false, false},
     {"Gfx/Shader/GfxShader"},
     {}},
};

TEST(GfxRectangleDraws, AFirstShapeLoadsAndBuildsOnlyItsOwnResourcesAndOnlyOnce) {
    for (const FirstDrawCase& shape : kFirstDraws) {
        SCOPED_TRACE(shape.name);
        StartAfresh();
        // Slots outlive a draw, so without this a row would still see the resources of the rows
        // before it.
        GfxRectangleProbe::EmptySlots();
        // The picture is not looked at; the draw is made for what it leaves in the slots.
        GfxRender::Render(540, 960, shape.paint);
        EXPECT_EQ(GfxRectangleProbe::Filled(), shape.filled);
        // None of the circle shapes' slots (the general material aside, checked above).
        Velko::GfxProbe::Slots circles = Velko::GfxProbe::Filled();
        // Changes the snapshot only, not GFX. Both fills load the general material rightly, so it
        // must not count as a circle resource here.
        circles.material = false;
        // Nine values for the members without a default; the line, slice and rotator members are
        // false by default and so are checked as well.
        EXPECT_EQ(circles, (Velko::GfxProbe::Slots{false, false, false, false, false, false, false, false, false}));
        GfxFirstUse::ExpectLoadedAndBuiltOnce(shape.paint, shape.shaders, shape.meshes);
    }
}

}  // namespace
