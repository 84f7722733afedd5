// What the shapes look like: real headless renders, checked pixel by pixel on
// portrait, landscape and square screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>
#include <string>

#include "GfxPixelChecks.h"
#include "GfxRender.h"
#include "drawing/GFX.h"
#include "platform/core/Gui.h"
#include "platform/core/Material.h"
#include "platform/render/Renderer.h"

namespace {
using GfxRender::Frame;
using Platform::ColorF;
using Platform::Mat4;
using Platform::Vec3;
using TestSupport::Rgba;
using Velko::GFX;

const ColorF kWhite{1, 1, 1, 1};
const ColorF kBlack{0, 0, 0, 1};

using GfxPixelChecks::BinOffset;
using GfxPixelChecks::Coverage;
using GfxPixelChecks::CoverageCentroid;
using GfxPixelChecks::CoveredArea;
using GfxPixelChecks::HalfCoverageCrossing;
using GfxPixelChecks::kAllScreens;
using GfxPixelChecks::kLandscape;
using GfxPixelChecks::kPi;
using GfxPixelChecks::kPortrait;
using GfxPixelChecks::Point;
using GfxPixelChecks::RadialProfile;
using GfxPixelChecks::ScreenSize;

TEST(GfxPixels, ADiscCoversItsAreaAndIsRoundOnEveryScreen) {
    const Vec3 centre{0.1f, -0.05f, 0};
    for (const ScreenSize& screen : kAllScreens) {
        SCOPED_TRACE(screen.Name());
        const float radius = screen.height > screen.width ? 0.45f : 0.7f;
        const Frame frame =
            GfxRender::Render(screen.width, screen.height, [&] { GFX::DrawCircleFill(centre, kWhite, radius); });
        // The outline's opaque line lies on the rim, so the disc crosses half
        // coverage a pixel outside it and covers the area of that circle.
        const double halfRadius = radius * frame.Scale() + 1;
        EXPECT_NEAR(CoveredArea(frame) / (kPi * halfRadius * halfRadius), 1.0, 0.01);

        const Point middle = CoverageCentroid(frame);
        EXPECT_NEAR(middle.x, frame.PixelX(centre.x), 0.25);
        EXPECT_NEAR(middle.y, frame.PixelY(centre.y), 0.25);

        // Summed coverage across the centre row and column: the two diameters.
        double across = 0, down = 0;
        const int row = static_cast<int>(middle.y), column = static_cast<int>(middle.x);
        for (int x = 0; x < frame.width; ++x) across += Coverage(frame, x, row);
        for (int y = 0; y < frame.height; ++y) down += Coverage(frame, column, y);
        EXPECT_NEAR(across, down, 1.0);
        EXPECT_NEAR(across, 2 * halfRadius, 2.0);
    }
}

TEST(GfxPixels, AnOutlineScaledUpByItsMatrixKeepsTheDetailOfItsSizeOnScreen) {
    // The level of detail follows the radius on screen, matrix included: a
    // small circle scaled ten times draws as the large one, with no coarse
    // chords showing.
    const Frame scaled = GfxRender::Render(kPortrait.width, kPortrait.height,
                                           [] { GFX::DrawCircle({}, kWhite, 0.035f, Mat4::Scale(10, 10, 1)); });
    const Frame large =
        GfxRender::Render(kPortrait.width, kPortrait.height, [] { GFX::DrawCircle({}, kWhite, 0.35f); });
    EXPECT_NEAR(CoveredArea(scaled), CoveredArea(large), CoveredArea(large) * 0.01);
    long differing = 0;
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x) differing += !TestSupport::Near(scaled.At(x, y), large.At(x, y), 8);
    EXPECT_LT(differing, 20) << "pixels of the band that differ";
}

TEST(GfxPixels, AnOutlineSquashedByItsMatrixFollowsTheEllipse) {
    // Half as tall as wide, and turned: each pixel takes the band's profile
    // from its distance to the ellipse; a band that kept one radius per chord
    // would break into steps of several pixels.
    const Mat4 squash = Mat4::RotationZ(0.5f) * Mat4::Scale(1, 0.5f, 1);
    const Frame frame =
        GfxRender::Render(kPortrait.width, kPortrait.height, [&] { GFX::DrawCircle({}, kWhite, 0.4f, squash); });
    const double a = 0.4 * frame.Scale(), b = 0.5 * a, cx = frame.width / 2.0, cy = frame.height / 2.0;
    const double turn = 0.5, cosine = std::cos(turn), sine = std::sin(turn);
    double worst = 0;
    long inked = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            // The pixel in the ellipse's own axes (x along a, y along b, y up).
            const double px = x + 0.5 - cx, py = cy - (y + 0.5);
            const double u = cosine * px + sine * py, v = -sine * px + cosine * py;
            // Its nearest point of the ellipse (a cos t, b sin t), by Newton's method.
            double t = std::atan2(v / b, u / a);
            for (int i = 0; i < 8; ++i) {
                const double ex = a * std::cos(t), ey = b * std::sin(t), dx = -a * std::sin(t), dy = b * std::cos(t);
                const double f = (ex - u) * dx + (ey - v) * dy;
                const double df = dx * dx + dy * dy + (ex - u) * -ex + (ey - v) * -ey;
                t -= f / df;
            }
            const double inside = (u * u) / (a * a) + (v * v) / (b * b) < 1 ? -1 : 1;
            const double distance = inside * std::hypot(u - a * std::cos(t), v - b * std::sin(t));
            const double expected = std::clamp(1.5 - std::abs(distance), 0.0, 1.0);
            worst = std::max(worst, std::abs(Coverage(frame, x, y) - expected));
            inked += Coverage(frame, x, y) > 0;
        }
    EXPECT_GT(inked, 2 * kPi * b * 2);
    EXPECT_LE(worst, 0.02);
}

TEST(GfxPixels, ADiscsRimIsASmoothRampCentredOnItsEdge) {
    for (const ScreenSize& screen : kAllScreens) {
        SCOPED_TRACE(screen.Name());
        const float radius = 0.4f;
        const Frame frame =
            GfxRender::Render(screen.width, screen.height, [&] { GFX::DrawCircleFill({}, kWhite, radius); });
        const std::map<int, double> profile =
            RadialProfile(frame, {frame.width / 2.0, frame.height / 2.0}, radius * frame.Scale(), 5);
        // The band is opaque within half a pixel of the edge and falls to half
        // coverage a pixel out: the fill's half-coverage point lies outside the
        // edge, at most a pixel.
        GfxPixelChecks::ExpectHalfCoverageJustOutside(profile);
        GfxPixelChecks::ExpectEdgeFadesOut(profile, 3.5);
        // Where the alias distance leaves the band less room (landscape and
        // square screens), its ramp narrows to 0.81 pixel.
        int rampBins = 0;
        for (const auto& [bin, coverage] : profile) rampBins += coverage > 0.05 && coverage < 0.95;
        EXPECT_GE(rampBins, 2) << "the edge fades over most of a pixel at least";
    }
}

TEST(GfxPixels, ADiscOnAColouredBackgroundShowsOnlyMixesOfTheTwoColours) {
    const ColorF disc{0.2f, 0.6f, 0.9f, 1}, background{0.9f, 0.85f, 0.3f, 1};
    const Rgba discRgba{51, 153, 230, 255}, backgroundRgba{230, 217, 77, 255};
    const Frame frame = GfxRender::Render(
        kPortrait.width, kPortrait.height, [&] { GFX::DrawCircleFill({}, disc, 0.3f); }, background);
    const double radius = 0.3 * frame.Scale();
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const Rgba pixel = frame.At(x, y);
            const double distance = std::hypot(x + 0.5 - frame.width / 2.0, y + 0.5 - frame.height / 2.0);
            if (distance < radius - 3) {
                ASSERT_TRUE(TestSupport::Near(pixel, discRgba, 1)) << x << "," << y;
            }
            if (distance > radius + 4) {
                ASSERT_TRUE(TestSupport::Near(pixel, backgroundRgba, 1)) << x << "," << y;
            }
            // In the rim every channel sits at the same point between the two colours,
            // up to a few levels of rounding from the 8-bit blends piled up there.
            const double t = (pixel.r - backgroundRgba.r) / double(discRgba.r - backgroundRgba.r);
            ASSERT_GE(t, -0.02) << x << "," << y;
            ASSERT_LE(t, 1.02) << x << "," << y;
            ASSERT_NEAR(pixel.g, backgroundRgba.g + t * (discRgba.g - backgroundRgba.g), 4.0) << x << "," << y;
            ASSERT_NEAR(pixel.b, backgroundRgba.b + t * (discRgba.b - backgroundRgba.b), 4.0) << x << "," << y;
            ASSERT_EQ(pixel.a, 255) << x << "," << y;
        }
}

TEST(GfxPixels, AnOutlineIsASoftBandCentredOnTheCircleAndOpaqueOnIt) {
    for (const ScreenSize& screen : kAllScreens) {
        SCOPED_TRACE(screen.Name());
        const Frame frame = GfxRender::Render(screen.width, screen.height, [] { GFX::DrawCircle({}, kWhite, 0.4f); });
        const std::map<int, double> profile =
            RadialProfile(frame, {frame.width / 2.0, frame.height / 2.0}, 0.4 * frame.Scale(), 5);
        GfxPixelChecks::ExpectOutlineBand(profile, 0.3, 3.5);
    }
}

TEST(GfxPixels, ABarCoversTheRingBetweenItsRadii) {
    const Vec3 centre{-0.05f, 0.1f, 0};
    for (const ScreenSize& screen : kAllScreens) {
        SCOPED_TRACE(screen.Name());
        const Frame frame =
            GfxRender::Render(screen.width, screen.height, [&] { GFX::DrawCircleBar(centre, kWhite, 0.2f, 0.3f); });
        const double margin = 4 / frame.Scale();  // four pixels, in drawing units
        for (int step = 0; step < 16; ++step) {
            const double angle = step * kPi / 8;
            auto coverageAt = [&](double radius) {
                return Coverage(frame, static_cast<int>(frame.PixelX(centre.x + radius * std::sin(angle))),
                                static_cast<int>(frame.PixelY(centre.y + radius * std::cos(angle))));
            };
            SCOPED_TRACE("angle step " + std::to_string(step));
            EXPECT_EQ(coverageAt(0), 0.0);
            EXPECT_EQ(coverageAt(0.2 - margin), 0.0);
            EXPECT_EQ(coverageAt(0.2 + margin), 1.0);
            EXPECT_EQ(coverageAt(0.25), 1.0);
            EXPECT_EQ(coverageAt(0.3 - margin), 1.0);
            EXPECT_EQ(coverageAt(0.3 + margin), 0.0);
        }
    }
}

TEST(GfxPixels, ABarWithEqualRadiiHasNoFillAreaOnlyItsTwoOutlines) {
    const Frame bar =
        GfxRender::Render(kPortrait.width, kPortrait.height, [] { GFX::DrawCircleBar({}, kWhite, 0.3f, 0.3f); });
    const Frame outline = GfxRender::Render(kPortrait.width, kPortrait.height, [] {
        GFX::DrawCircle({}, kWhite, 0.3f);
        GFX::DrawCircle({}, kWhite, 0.3f);
    });
    long differing = 0;
    for (int y = 0; y < bar.height; ++y)
        for (int x = 0; x < bar.width; ++x) differing += !TestSupport::Near(bar.At(x, y), outline.At(x, y), 2);
    EXPECT_EQ(differing, 0);
}

TEST(GfxPixels, ClearScreenCoversTheWholeTargetOnEveryScreen) {
    for (const ScreenSize& screen : kAllScreens) {
        SCOPED_TRACE(screen.Name());
        const Frame frame = GfxRender::Render(screen.width, screen.height, [] {
            GFX::DrawCircleFill({}, kWhite, 0.3f);
            GFX::ClearScreen({0.2f, 0.4f, 0.6f, 1});
        });
        EXPECT_EQ(TestSupport::CountNear(frame.pixels, {51, 102, 153, 255}, 1), long(screen.width) * screen.height);
    }
}

TEST(GfxPixels, ClearingARenderTargetLeavesThePreviousTargetCurrent) {
    using Platform::RenderTexture;
    TestSupport::HeadlessSession(kPortrait.width, kPortrait.height);
    const RenderTexture canvas = RenderTexture::Create(16, 16);
    const RenderTexture other = RenderTexture::Create(16, 16);
    RenderTexture activeAfterScreenClear, activeAfterOtherClear;
    const Frame frame = GfxRender::Render(kPortrait.width, kPortrait.height, [&] {
        GFX::ClearScreen(canvas, {0, 1, 0, 1});
        activeAfterScreenClear = RenderTexture::Active();
        RenderTexture::SetActive(other);
        GFX::ClearScreen(canvas, {0, 1, 0, 1});
        activeAfterOtherClear = RenderTexture::Active();
        RenderTexture::SetActive(RenderTexture());
        // Show the cleared target on the screen's left half.
        Platform::Gui::DrawTexture({0, 0, kPortrait.width / 2.0f, float(kPortrait.height)}, canvas.ColorTexture());
    });
    EXPECT_FALSE(activeAfterScreenClear) << "the screen stays current";
    EXPECT_TRUE(activeAfterOtherClear == other);
    EXPECT_TRUE(TestSupport::Near(frame.At(10, 10), {0, 255, 0, 255}, 1));
    EXPECT_TRUE(TestSupport::Near(frame.At(kPortrait.width - 10, 10), {0, 0, 0, 255}, 1))
        << "the screen itself was not cleared";
}

// A white square of side 0.2 around the origin.
Velko::Mesh SquareMesh() {
    Velko::Mesh mesh = Velko::Mesh::Create("TestSquare");
    mesh.SetVertices({{-0.1f, -0.1f, 0}, {0.1f, -0.1f, 0}, {0.1f, 0.1f, 0}, {-0.1f, 0.1f, 0}});
    mesh.SetIndices({0, 1, 2, 0, 3, 2}, Platform::MeshTopology::Triangles);  // both windings
    return mesh;
}

TEST(GfxPixels, DrawMeshPlacesAndColoursTheMeshByItsMatrixAndColour) {
    const ColorF orange{1, 0.5f, 0, 1};
    for (const ScreenSize& screen : {kPortrait, kLandscape}) {
        SCOPED_TRACE(screen.Name());
        // A new screen size is a new GL context: make the mesh under it.
        TestSupport::HeadlessSession(screen.width, screen.height);
        const Velko::Mesh square = SquareMesh();
        const Frame still =
            GfxRender::Render(screen.width, screen.height, [&] { GFX::DrawMesh(square, kWhite, Mat4::Identity()); });
        const Frame moved = GfxRender::Render(screen.width, screen.height, [&] {
            GFX::DrawMesh(square, kWhite, Mat4::Translation(0.3f, -0.2f, 0));
        });
        const Point from = CoverageCentroid(still), to = CoverageCentroid(moved);
        EXPECT_NEAR(from.x, still.width / 2.0, 0.5);
        EXPECT_NEAR(from.y, still.height / 2.0, 0.5);
        EXPECT_NEAR(to.x - from.x, 0.3 * still.Scale(), 0.5);
        EXPECT_NEAR(to.y - from.y, 0.2 * still.Scale(), 0.5);
        // A square stays square: the mapping keeps units equal in x and y.
        EXPECT_NEAR(CoveredArea(still), 0.04 * still.Scale() * still.Scale(),
                    0.04 * still.Scale() * still.Scale() * 0.02);

        const Frame coloured =
            GfxRender::Render(screen.width, screen.height, [&] { GFX::DrawMesh(square, orange, Mat4::Identity()); });
        EXPECT_TRUE(TestSupport::Near(coloured.At(screen.width / 2, screen.height / 2), {255, 128, 0, 255}, 1));
    }
}

TEST(GfxPixels, TheCircleOverloadsWithoutAMatrixDrawAsTheIdentityAndAMatrixMovesTheShape) {
    const Vec3 centre{0.1f, 0.2f, 0};
    const Frame plain = GfxRender::Render(kPortrait.width, kPortrait.height, [&] {
        GFX::DrawCircleFill(centre, kWhite, 0.2f);
        GFX::DrawCircle(centre, kWhite, 0.3f);
    });
    const Frame identity = GfxRender::Render(kPortrait.width, kPortrait.height, [&] {
        GFX::DrawCircleFill(centre, kWhite, 0.2f, Mat4::Identity());
        GFX::DrawCircle(centre, kWhite, 0.3f, Mat4::Identity());
    });
    EXPECT_EQ(plain.pixels, identity.pixels);

    const Frame moved = GfxRender::Render(kPortrait.width, kPortrait.height, [&] {
        const Mat4 shift = Mat4::Translation(-0.2f, -0.3f, 0);
        GFX::DrawCircleFill(centre, kWhite, 0.2f, shift);
        GFX::DrawCircle(centre, kWhite, 0.3f, shift);
    });
    const Point from = CoverageCentroid(plain), to = CoverageCentroid(moved);
    EXPECT_NEAR(to.x - from.x, -0.2 * plain.Scale(), 0.5);
    EXPECT_NEAR(to.y - from.y, 0.3 * plain.Scale(), 0.5);
    EXPECT_NEAR(CoveredArea(moved), CoveredArea(plain), CoveredArea(plain) * 0.002);
}

TEST(GfxPixels, TwoCirclesDrawnInTurnKeepTheirOwnColourAndSize) {
    const Frame frame = GfxRender::Render(kPortrait.width, kPortrait.height, [] {
        GFX::DrawCircleFill({-0.25f, 0, 0}, {1, 0, 0, 1}, 0.2f);
        GFX::DrawCircleFill({0.25f, 0, 0}, {0, 0, 1, 1}, 0.1f);
    });
    const int row = frame.height / 2;
    auto widthOf = [&](const Rgba& colour) {
        long count = 0;
        for (int x = 0; x < frame.width; ++x) count += TestSupport::Near(frame.At(x, row), colour, 1);
        return count;
    };
    // Fully covered pixels across each disc's middle: its diameter less the soft rim.
    EXPECT_NEAR(widthOf({255, 0, 0, 255}), 0.4 * frame.Scale(), 3);
    EXPECT_NEAR(widthOf({0, 0, 255, 255}), 0.2 * frame.Scale(), 3);
    EXPECT_TRUE(TestSupport::Near(frame.At(static_cast<int>(frame.PixelX(-0.25)), row), {255, 0, 0, 255}, 1));
    EXPECT_TRUE(TestSupport::Near(frame.At(static_cast<int>(frame.PixelX(0.25)), row), {0, 0, 255, 255}, 1));
}

TEST(GfxPixels, TheFillShaderDrawsBothWindingsInTheirVertexColoursInTheDrawingSpace) {
    namespace Immediate = Platform::Immediate;
    const Frame frame = GfxRender::Render(kLandscape.width, kLandscape.height, [] {
        Platform::Material fill(Platform::Shader::Find("Gfx/Shader/GfxShader"));
        fill.SetFloat("Aspect", float(kLandscape.height) / float(kLandscape.width));
        fill.SetPass(0);
        Immediate::PushMatrix();
        Immediate::LoadOrtho();
        Immediate::Begin(Immediate::Primitive::Triangles);
        Immediate::Color({1, 0, 0, 1});  // counter-clockwise, left of the centre
        Immediate::Vertex(-0.9f, -0.3f, 0);
        Immediate::Vertex(-0.3f, -0.3f, 0);
        Immediate::Vertex(-0.6f, 0.3f, 0);
        Immediate::Color({0, 1, 0, 0.5f});  // clockwise, right of the centre, half transparent
        Immediate::Vertex(0.3f, -0.3f, 0);
        Immediate::Vertex(0.6f, 0.3f, 0);
        Immediate::Vertex(0.9f, -0.3f, 0);
        Immediate::End();
        Immediate::PopMatrix();
    });
    auto at = [&](double x, double y) {
        return frame.At(static_cast<int>(frame.PixelX(x)), static_cast<int>(frame.PixelY(y)));
    };
    EXPECT_TRUE(TestSupport::Near(at(-0.6, -0.1), {255, 0, 0, 255}, 1));
    EXPECT_TRUE(TestSupport::Near(at(0.6, -0.1), {0, 128, 0, 255}, 1));
    EXPECT_TRUE(TestSupport::Near(at(0, 0), {0, 0, 0, 255}, 1));
    // The drawing space keeps units square: the triangles' tips lie 0.6 above their bases.
    EXPECT_TRUE(TestSupport::Near(at(-0.6, 0.28), {255, 0, 0, 255}, 1));
    EXPECT_TRUE(TestSupport::Near(at(-0.6, 0.32), {0, 0, 0, 255}, 1));
}

// The fill shader takes a draw's colour per run of vertices, not per vertex:
// a primitive is drawn whole in the colour its first vertex was given, the
// same whether each draw goes alone or joins its neighbours.
TEST(GfxPixels, TheFillShaderColoursEachPrimitiveByItsFirstVertexAloneAndJoined) {
    namespace Immediate = Platform::Immediate;
    const auto quad = [](float left, float right) {
        Immediate::Vertex(left, -0.2f, 0);
        Immediate::Vertex(right, -0.2f, 0);
        Immediate::Vertex(right, 0.2f, 0);
        Immediate::Vertex(left, 0.2f, 0);
    };
    const auto paint = [&] {
        Platform::Material fill(Platform::Shader::Find("Gfx/Shader/GfxShader"));
        fill.SetFloat("Aspect", float(kLandscape.height) / float(kLandscape.width));
        fill.SetPass(0);
        Immediate::PushMatrix();
        Immediate::LoadOrtho();
        Immediate::Begin(Immediate::Primitive::Quads);
        Immediate::Color({1, 0, 0, 1});
        Immediate::Vertex(-0.9f, -0.2f, 0);
        Immediate::Color({0, 1, 0, 1});  // within the first quad: it stays red
        Immediate::Vertex(-0.5f, -0.2f, 0);
        Immediate::Vertex(-0.5f, 0.2f, 0);
        Immediate::Vertex(-0.9f, 0.2f, 0);
        Immediate::Vertex(-0.3f, -0.2f, 0);
        Immediate::Vertex(0.1f, -0.2f, 0);
        Immediate::Color({0, 0, 1, 1});  // within the second quad: it stays green
        Immediate::Vertex(0.1f, 0.2f, 0);
        Immediate::Vertex(-0.3f, 0.2f, 0);
        quad(0.3f, 0.7f);
        Immediate::End();
        // A second draw in one colour, which joins the first.
        Immediate::Begin(Immediate::Primitive::Quads);
        Immediate::Color({1, 1, 0, 1});
        quad(0.75f, 0.9f);
        Immediate::End();
        Immediate::PopMatrix();
    };
    Platform::Render::SetBatching(false);
    const Frame alone = GfxRender::Render(kLandscape.width, kLandscape.height, paint);
    Platform::Render::SetBatching(true);
    const Frame joined = GfxRender::Render(kLandscape.width, kLandscape.height, paint);
    EXPECT_EQ(alone.pixels, joined.pixels);
    const struct {
        double left, right;
        Rgba colour;
    } kQuads[] = {{-0.9, -0.5, {255, 0, 0, 255}},
                  {-0.3, 0.1, {0, 255, 0, 255}},
                  {0.3, 0.7, {0, 0, 255, 255}},
                  {0.75, 0.9, {255, 255, 0, 255}}};
    for (const auto& expected : kQuads) {
        SCOPED_TRACE(expected.left);
        // Near each corner and at the middle: the whole quad in one colour.
        for (const double x : {expected.left + 0.02, (expected.left + expected.right) / 2, expected.right - 0.02})
            for (const double y : {-0.18, 0.0, 0.18}) {
                const Rgba pixel = joined.At(static_cast<int>(joined.PixelX(x)), static_cast<int>(joined.PixelY(y)));
                EXPECT_TRUE(TestSupport::Near(pixel, expected.colour, 1)) << x << ", " << y;
            }
    }
}

// The outline's picture at phone sizes: an even weight at every angle,
// centred on its circle, discs of every size round and of the right radius,
// and bars without gaps.
const ScreenSize kPhoneScreens[] = {{1080, 1920}, {1920, 1080}, {1080, 1080}};
// A centre off the pixel grid, so that no result hangs on a lucky alignment.
const Vec3 kCentre{0.0123f, -0.0371f, 0};

// Coverage between pixel centres, at a pixel-space point (x right, y down).
double CoverageAt(const Frame& frame, double x, double y) {
    const double gx = x - 0.5, gy = y - 0.5;
    const int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
    const double fx = gx - x0, fy = gy - y0;
    return (1 - fx) * (1 - fy) * Coverage(frame, x0, y0) + fx * (1 - fy) * Coverage(frame, x0 + 1, y0) +
           (1 - fx) * fy * Coverage(frame, x0, y0 + 1) + fx * fy * Coverage(frame, x0 + 1, y0 + 1);
}

double Pixels(const Frame& frame, float units) { return units * frame.Scale(); }
// Pixels as drawing units: the drawing space is 2 units tall.
float Units(const ScreenSize& screen, double pixels) { return static_cast<float>(pixels * 2 / screen.height); }

// What an outline shows in a thin wedge around `angle` (from +y towards +x):
// its weight (coverage summed across the line, per pixel of arc) and where
// its coverage is centred, in pixels from the circle.
struct Band {
    double weight, centre;
};
Band BandAt(const Frame& frame, double radius, double angle) {
    constexpr double kHalfWedge = 4 * kPi / 180;
    const double cx = frame.PixelX(kCentre.x), cy = frame.PixelY(kCentre.y);
    const int reach = static_cast<int>(radius) + 8;
    double sum = 0, offsetSum = 0;
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
        for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
            const double dx = x + 0.5 - cx, dy = cy - (y + 0.5);
            const double off = std::remainder(std::atan2(dx, dy) - angle, 2 * kPi);
            if (std::abs(off) > kHalfWedge) continue;
            const double c = Coverage(frame, x, y);
            sum += c;
            offsetSum += c * (std::hypot(dx, dy) - radius);
        }
    const double arc = 2 * kHalfWedge * radius;
    return {sum / arc, offsetSum / sum};
}

// Where coverage first falls through 50 % along the ray at `angle`, in pixels
// from the centre.
double HalfCrossing(const Frame& frame, double angle, double beyond) {
    const double cx = frame.PixelX(kCentre.x), cy = frame.PixelY(kCentre.y);
    constexpr double kStep = 0.02;
    double previous = CoverageAt(frame, cx, cy);
    for (double r = kStep; r < beyond; r += kStep) {
        const double c = CoverageAt(frame, cx + r * std::sin(angle), cy - r * std::cos(angle));
        if (c < 0.5 && previous >= 0.5) return r - kStep * (0.5 - c) / (previous - c);
        previous = c;
    }
    return -1;
}

TEST(GfxPixels, AnOutlineWeighsTheSameAtEveryAngleAndIsCentredOnItsCircle) {
    // Radii whose chords span 4 to 7 samples: where the step does not
    // divide the turn, the last chord, ending straight up, is shorter.
    for (const ScreenSize& screen : kPhoneScreens) {
        for (const float radius : {0.4f, 0.5f}) {
            SCOPED_TRACE(screen.Name() + ", radius " + std::to_string(radius));
            const Frame frame =
                GfxRender::Render(screen.width, screen.height, [&] { GFX::DrawCircle(kCentre, kWhite, radius); });
            const double radiusPixels = Pixels(frame, radius);
            // 0, 22.5 and 45 degrees in every octant, and the directions between.
            std::vector<double> weights;
            for (int step = 0; step < 32; ++step) {
                const double angle = step * kPi / 16;
                SCOPED_TRACE("at " + std::to_string(step * 11.25) + " degrees");
                const Band band = BandAt(frame, radiusPixels, angle);
                EXPECT_NEAR(band.centre, 0.0, 0.25);
                weights.push_back(band.weight);
            }
            const auto [lightest, heaviest] = std::minmax_element(weights.begin(), weights.end());
            EXPECT_LE(*heaviest / *lightest, 1.05) << "weights from " << *lightest << " to " << *heaviest << " px";
            // The band: opaque a pixel wide, then a pixel-wide ramp on either side.
            EXPECT_GT(*lightest, 1.9);
            EXPECT_LT(*heaviest, 2.1);
        }
    }
}

TEST(GfxPixels, ATranslucentOutlineNeverPilesAboveItsAlpha) {
    // Half-white on black shows 128 where a pixel is covered once; a pixel
    // drawn by two layers or two chords (at the turn's shorter last chord
    // too) would show more. Radii from every 85th to every 2nd sample.
    for (const ScreenSize& screen : kPhoneScreens) {
        for (const double radiusPixels : {1.5, 7.0, 60.0, 300.0, 500.0}) {
            SCOPED_TRACE(screen.Name() + ", radius " + std::to_string(radiusPixels) + " px");
            const float radius = Units(screen, radiusPixels);
            const Frame frame = GfxRender::Render(screen.width, screen.height, [&] {
                GFX::DrawCircle(kCentre, {1, 1, 1, 0.5f}, radius);
            });
            int brightest = 0;
            long drawn = 0;
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x) {
                    brightest = std::max(brightest, static_cast<int>(frame.At(x, y).r));
                    drawn += frame.At(x, y).r > 0;
                }
            EXPECT_LE(brightest, 129);
            EXPECT_GT(drawn, static_cast<long>(2 * kPi * radiusPixels)) << "the outline is drawn";
        }
    }
}

TEST(GfxPixels, DiscsOfEverySizeAreRoundAndCrossHalfCoverageNearTheirRadius) {
    for (const ScreenSize& screen : kPhoneScreens) {
        // 300 px: the rim's and the outline's steps (4 and 6 samples) leave a shorter last chord.
        for (const double radiusPixels : {4.0, 20.0, 300.0, 400.0}) {
            SCOPED_TRACE(screen.Name() + ", radius " + std::to_string(radiusPixels) + " px");
            const float radius = Units(screen, radiusPixels);
            const Frame frame =
                GfxRender::Render(screen.width, screen.height, [&] { GFX::DrawCircleFill(kCentre, kWhite, radius); });
            std::vector<double> crossings;
            for (int ray = 0; ray < 360; ++ray)
                crossings.push_back(HalfCrossing(frame, ray * kPi / 180, radiusPixels + 6));
            double mean = 0;
            for (double crossing : crossings) mean += crossing / crossings.size();
            GfxPixelChecks::ExpectHalfCoverageJustOutside(mean - radiusPixels);
            double worst = 0;
            for (double crossing : crossings) worst = std::max(worst, std::abs(crossing - mean));
            EXPECT_LT(worst, 0.5) << "50 % crossings " << worst << " px off round";
        }
    }
}

TEST(GfxPixels, ABarsFillMeetsItsEdgesWithoutAGap) {
    struct Bar {
        double innerPixels, outerPixels;
    };
    for (const ScreenSize& screen : kPhoneScreens) {
        for (const Bar bar : {Bar{17, 20}, Bar{60, 90}, Bar{396.5, 400}}) {
            SCOPED_TRACE(screen.Name() + ", bar " + std::to_string(bar.innerPixels) + " to " +
                         std::to_string(bar.outerPixels) + " px");
            const float inner = Units(screen, bar.innerPixels), outer = Units(screen, bar.outerPixels);
            const Frame frame = GfxRender::Render(screen.width, screen.height,
                                                  [&] { GFX::DrawCircleBar(kCentre, kWhite, inner, outer); });
            const double cx = frame.PixelX(kCentre.x), cy = frame.PixelY(kCentre.y);
            long open = 0, inside = 0;
            const int reach = static_cast<int>(bar.outerPixels) + 2;
            for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
                for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
                    const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                    if (r < bar.innerPixels || r > bar.outerPixels) continue;
                    ++inside;
                    open += Coverage(frame, x, y) < 1.0;
                }
            EXPECT_GT(inside, 0);
            EXPECT_EQ(open, 0) << "of " << inside << " pixels between the radii";
        }
    }
}

// A bar is drawn as its fill and then its two outlines, each once: translucent,
// so that every layer shows, each pixel is what the outlines drawn alone give
// it over the fill between the radii; an outline drawn again after the bar
// shows over it once more.
TEST(GfxPixels, ABarIsItsFillUnderItsOutlinesEachDrawnOnce) {
    constexpr float kAlpha = 0.6f;
    const ColorF translucent{1, 1, 1, kAlpha};
    const ScreenSize screen = kPhoneScreens[0];
    const struct {
        const char* what;
        double startPixels, endPixels;
        bool endAgain;
    } cases[] = {
        {"a bar 30 px wide", 60, 90, false},
        {"a bar narrower than its rims' bands", 100, 101.5, false},
        {"a bar from its outer radius in", 90, 60, false},
        {"a bar, then its outer outline again", 60, 90, true},
        {"a bar far narrower than a pixel, whose outlines draw nothing", 0.0001, 0.0002, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const float start = Units(screen, c.startPixels), end = Units(screen, c.endPixels);
        const auto render = [&](const std::function<void()>& paint) {
            return GfxRender::Render(screen.width, screen.height, paint);
        };
        const Frame bar = render([&] {
            GFX::DrawCircleBar(kCentre, translucent, start, end);
            if (c.endAgain) GFX::DrawCircle(kCentre, translucent, end);
        });
        const Frame startOutline = render([&] { GFX::DrawCircle(kCentre, translucent, start); });
        const Frame endOutline = render([&] { GFX::DrawCircle(kCentre, translucent, end); });
        const double cx = bar.PixelX(kCentre.x), cy = bar.PixelY(kCentre.y);
        const double nearest = std::min(c.startPixels, c.endPixels), farthest = std::max(c.startPixels, c.endPixels);
        const int reach = static_cast<int>(farthest) + 4;
        double worst = 0;
        long compared = 0;
        for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
            for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
                const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                // A pixel centre on the fill's edge may fall to either side.
                if (std::abs(r - nearest) < 0.05 || std::abs(r - farthest) < 0.05) continue;
                // White over black: a pixel's red is its opacity.
                const double fill = r >= nearest && r < farthest ? kAlpha : 0.0;
                const double startLayer = Coverage(startOutline, x, y), endLayer = Coverage(endOutline, x, y);
                double clear = (1 - fill) * (1 - startLayer) * (1 - endLayer);
                if (c.endAgain) clear *= 1 - endLayer;
                worst = std::max(worst, std::abs(Coverage(bar, x, y) - (1 - clear)));
                ++compared;
            }
        EXPECT_GT(compared, 0);
        EXPECT_LE(worst * 255, 2.0);
    }
}

}  // namespace
