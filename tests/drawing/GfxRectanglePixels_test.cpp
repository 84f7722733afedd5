// What rectangles and rounded rectangles look like: real headless renders,
// checked pixel by pixel on portrait, landscape and square screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "GfxPixelChecks.h"
#include "GfxRectangleProbe.h"
#include "GfxRender.h"
#include "drawing/GFX.h"
#include "platform/render/Renderer.h"

namespace {
using GfxPixelChecks::BinOffset;
using GfxPixelChecks::Coverage;
using GfxPixelChecks::kAllScreens;
using GfxPixelChecks::kPortrait;
using GfxPixelChecks::ScreenSize;
using GfxRender::Frame;
using Platform::ColorF;
using Platform::RectF;
using TestSupport::Rgba;
using Velko::GFX;

const ColorF kWhite{1, 1, 1, 1};

// A rectangle with rounded corners (radius 0 for a plain one) in pixels of a
// frame, y down, and the part of its edge nearest to a point.
struct PixelBox {
    double left, right, top, bottom, arc;

    PixelBox(const Frame& frame, const RectF& r, float arcUnits)
        : left(frame.PixelX(r.x)),
          right(frame.PixelX(r.x + r.width)),
          top(frame.PixelY(r.y + r.height)),
          bottom(frame.PixelY(r.y)),
          arc(arcUnits * frame.Scale()) {}

    // How far a point lies beyond the straight parts of the edge, along x
    // and y (negative inside).
    double BeyondX(double x) const { return std::abs(x - (left + right) / 2) - ((right - left) / 2 - arc); }
    double BeyondY(double y) const { return std::abs(y - (top + bottom) / 2) - ((bottom - top) / 2 - arc); }

    // Signed distance from the edge, positive outside.
    double Distance(double x, double y) const {
        const double qx = BeyondX(x), qy = BeyondY(y);
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - arc;
    }
};

// The parts of an edge measured apart: the four sides and the four corners.
enum class EdgePart { Left, Right, Top, Bottom, Corners };
const EdgePart kSides[] = {EdgePart::Left, EdgePart::Right, EdgePart::Top, EdgePart::Bottom};
const char* Name(EdgePart part) {
    const char* names[] = {"left", "right", "top", "bottom", "corners"};
    return names[static_cast<int>(part)];
}

// Where a pixel centre lies from one part of the box's edge. Sides leave out
// the pixels within `kCornerMargin` of a corner's straight continuation, where
// a plain rectangle's square corner is not at the distance measured.
constexpr double kCornerMargin = 4;
constexpr double kReach = 5;  // pixels either side of the edge

GfxPixelChecks::EdgeDistance PartDistance(const PixelBox& box, EdgePart part) {
    return [box, part](double x, double y) -> std::optional<double> {
        const double qx = box.BeyondX(x), qy = box.BeyondY(y);
        EdgePart nearest;
        if (qx > 0 && qy > 0) {
            nearest = EdgePart::Corners;
        } else if (qx > -kCornerMargin && qy > -kCornerMargin) {
            return std::nullopt;
        } else if (qx > qy) {
            nearest = x < (box.left + box.right) / 2 ? EdgePart::Left : EdgePart::Right;
        } else {
            nearest = y < (box.top + box.bottom) / 2 ? EdgePart::Top : EdgePart::Bottom;
        }
        if (nearest != part) return std::nullopt;
        return box.Distance(x, y);
    };
}

std::map<int, double> PartProfile(const Frame& frame, const PixelBox& box, EdgePart part) {
    return GfxPixelChecks::EdgeProfile(frame, PartDistance(box, part), kReach);
}

// The coverage across an edge, summed over its pixels and divided by the
// edge's length: how strong its band is, whatever its pixel phase.
double BandStrength(const Frame& frame, const GfxPixelChecks::EdgeDistance& distance, double length) {
    double sum = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const std::optional<double> offset = distance(x + 0.5, y + 0.5);
            if (offset && std::abs(*offset) <= kReach) sum += Coverage(frame, x, y);
        }
    return sum / length;
}

double PartLength(const PixelBox& box, EdgePart part) {
    switch (part) {
        case EdgePart::Left:
        case EdgePart::Right: return (box.bottom - box.top) - 2 * box.arc - 2 * kCornerMargin;
        case EdgePart::Top:
        case EdgePart::Bottom: return (box.right - box.left) - 2 * box.arc - 2 * kCornerMargin;
        case EdgePart::Corners: return 2 * GfxPixelChecks::kPi * box.arc;
    }
    return 0;
}

// What each shape is drawn with.
struct BoxShape {
    const char* name;
    RectF rectangle;
    float arc;
    std::function<void(const RectF&, const ColorF&, float)> draw;
    bool hasCorners() const { return arc > 0; }
};

const RectF kBox{-0.31f, -0.17f, 0.53f, 0.33f};

const BoxShape kFilled[] = {
    {"rectangle fill", kBox, 0, [](const RectF& r, const ColorF& c, float) { GFX::DrawRectangleFill(r, c); }},
    {"rounded fill and outline", kBox, 0.08f,
     [](const RectF& r, const ColorF& c, float arc) {
         GFX::DrawRectangleArcFill(r, c, arc);
         GFX::DrawRectangleArc(r, c, arc);
     }},
};

const BoxShape kOutlines[] = {
    {"rectangle outline", kBox, 0, [](const RectF& r, const ColorF& c, float) { GFX::DrawRectangle(r, c); }},
    {"rounded outline", kBox, 0.08f,
     [](const RectF& r, const ColorF& c, float arc) { GFX::DrawRectangleArc(r, c, arc); }},
};

std::vector<EdgePart> PartsOf(const BoxShape& shape) {
    std::vector<EdgePart> parts(std::begin(kSides), std::end(kSides));
    if (shape.hasCorners()) parts.push_back(EdgePart::Corners);
    return parts;
}

// Draws each shape in white on black on every screen and hands over the
// frame, with the box in its pixels.
using BoxCheck = std::function<void(const Frame&, const PixelBox&, const BoxShape&)>;
void OnEveryScreen(const BoxShape (&shapes)[2], const BoxCheck& check) {
    for (const ScreenSize& screen : kAllScreens)
        for (const BoxShape& shape : shapes) {
            SCOPED_TRACE(screen.Name() + " " + shape.name);
            const Frame frame =
                GfxRender::Render(screen.width, screen.height, [&] { shape.draw(shape.rectangle, kWhite, shape.arc); });
            check(frame, PixelBox(frame, shape.rectangle, shape.arc), shape);
        }
}

TEST(GfxRectanglePixels, AFilledShapeIsOpaqueToItsEdgeAndFadesOutJustBeyondIt) {
    OnEveryScreen(kFilled, [](const Frame& frame, const PixelBox& box, const BoxShape& shape) {
        for (const EdgePart part : PartsOf(shape)) {
            SCOPED_TRACE(Name(part));
            const std::map<int, double> profile = PartProfile(frame, box, part);
            // The outline's opaque line lies on the fill's edge, so the
            // fill's half-coverage point is outside it, at most a pixel.
            GfxPixelChecks::ExpectHalfCoverageJustOutside(profile);
            GfxPixelChecks::ExpectEdgeFadesOut(profile, 3);
        }
        const GfxPixelChecks::Point middle = GfxPixelChecks::CoverageCentroid(frame);
        EXPECT_NEAR(middle.x, (box.left + box.right) / 2, 0.25);
        EXPECT_NEAR(middle.y, (box.top + box.bottom) / 2, 0.25);
    });
}

TEST(GfxRectanglePixels, AnOutlineIsASoftBandOnTheEdgeOpaqueOnIt) {
    OnEveryScreen(kOutlines, [](const Frame& frame, const PixelBox& box, const BoxShape& shape) {
        for (const EdgePart part : PartsOf(shape)) {
            SCOPED_TRACE(Name(part));
            // Opaque within half a pixel of the edge: wherever a straight side
            // falls between pixel centres, the nearer one is opaque. Its pixels
            // all lie at one phase to it, which puts the band's half-coverage
            // ends up to half a pixel off.
            const bool straight = part != EdgePart::Corners;
            GfxPixelChecks::ExpectOutlineBand(PartProfile(frame, box, part), straight ? 0.5 : 0.3, 3, 0.99);
        }
    });
}

TEST(GfxRectanglePixels, EveryPixelOfAnOutlineTakesItsCoverageFromItsDistanceToTheShape) {
    // The band's profile, clamp(1.5 - |d|, 0, 1), at every pixel: a rounded
    // outline's corners follow their arcs, not chords, a plain one's stay
    // square (each pixel past a corner at the distance of the further side's
    // line), and a pixel drawn twice (two of the band's triangles
    // overlapping) would show more. Corners rounder and sharper than the
    // band's 1.5-pixel reach, and boxes narrower than the band.
    const struct {
        double width, height, arc;  // pixels; a plain rectangle without arc
        bool rounded;
    } boxes[] = {{200, 100, 40, true}, {200, 100, 3, true}, {200, 100, 1, true}, {200, 100, 0, true},
                 {30, 30, 15, true},   {2, 2, 0, true},     {4, 2, 1, true},     {200, 100, 0, false},
                 {3, 2, 0, false},     {0, 100, 0, false}};
    for (const ScreenSize& screen : kAllScreens) {
        for (const auto& shape : boxes) {
            SCOPED_TRACE(screen.Name() + (shape.rounded ? ", rounded " : ", plain ") + std::to_string(shape.width) +
                         " x " + std::to_string(shape.height) + " px, arc " + std::to_string(shape.arc));
            const double scale = screen.height / 2.0;
            // Off the pixel grid, so that no edge falls on pixel centres.
            const RectF rectangle{static_cast<float>(-0.3 + 0.37 / scale), static_cast<float>(-0.2 + 0.21 / scale),
                                  static_cast<float>(shape.width / scale), static_cast<float>(shape.height / scale)};
            const float arc = static_cast<float>(shape.arc / scale);
            const Frame frame = GfxRender::Render(screen.width, screen.height, [&] {
                if (shape.rounded)
                    GFX::DrawRectangleArc(rectangle, kWhite, arc);
                else
                    GFX::DrawRectangle(rectangle, kWhite);
            });
            const PixelBox box(frame, rectangle, arc);
            const auto distance = [&](double x, double y) {
                return shape.rounded ? box.Distance(x, y) : std::max(box.BeyondX(x), box.BeyondY(y));
            };
            double worst = 0;
            int worstX = 0, worstY = 0;
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x) {
                    const double expected = std::clamp(1.5 - std::abs(distance(x + 0.5, y + 0.5)), 0.0, 1.0);
                    const double off = std::abs(Coverage(frame, x, y) - expected);
                    if (off > worst) std::tie(worst, worstX, worstY) = std::tuple(off, x, y);
                }
            EXPECT_LE(worst, 3.0 / 255) << "at " << worstX << "," << worstY;
        }
    }
}

TEST(GfxRectanglePixels, TranslucentOutlinesAreEquallyStrongOnEveryPart) {
    const ColorF halfWhite{1, 1, 1, 0.5f};
    for (const ScreenSize& screen : kAllScreens) {
        SCOPED_TRACE(screen.Name());
        const Frame circle =
            GfxRender::Render(screen.width, screen.height, [&] { GFX::DrawCircle({}, halfWhite, 0.3f); });
        const double radius = 0.3 * circle.Scale();
        const double circleStrength = BandStrength(
            circle,
            [&](double x, double y) {
                return std::optional<double>(std::hypot(x - circle.width / 2.0, y - circle.height / 2.0) - radius);
            },
            2 * GfxPixelChecks::kPi * radius);
        std::map<EdgePart, double> strengths[2];
        for (int outline = 0; outline < 2; ++outline) {
            const BoxShape& shape = kOutlines[outline];
            const Frame frame = GfxRender::Render(screen.width, screen.height,
                                                  [&] { shape.draw(shape.rectangle, halfWhite, shape.arc); });
            const PixelBox box(frame, shape.rectangle, shape.arc);
            for (const EdgePart part : PartsOf(shape))
                strengths[outline][part] = BandStrength(frame, PartDistance(box, part), PartLength(box, part));
        }
        // A straight band's strength depends on where the edge falls within a
        // pixel, so the two shapes' sides, falling alike, are compared closely;
        // an edge drawn twice (two coinciding layers, or a side spanned by two
        // segments) would stand out by a fifth.
        for (const EdgePart side : kSides) {
            EXPECT_NEAR(strengths[1][side], strengths[0][side], 0.03 * strengths[0][side]) << Name(side);
            EXPECT_NEAR(strengths[0][side], circleStrength, 0.3 * circleStrength) << Name(side);
        }
        EXPECT_NEAR(strengths[1][EdgePart::Corners], circleStrength, 0.05 * circleStrength);
    }
}

TEST(GfxRectanglePixels, ARoundedFillIsTheRectangleWithArcZeroAndADiscWithHalfASquaresSide) {
    const RectF square{-0.12f, 0.03f, 0.4f, 0.4f};
    const struct {
        const char* name;
        RectF rectangle;
        float arc;
    } cases[] = {{"arc 0", kBox, 0}, {"half the side", square, 0.2f}};
    for (const ScreenSize& screen : kAllScreens)
        for (const auto& fill : cases) {
            SCOPED_TRACE(screen.Name() + " " + fill.name);
            const Frame frame = GfxRender::Render(screen.width, screen.height,
                                                  [&] { GFX::DrawRectangleArcFill(fill.rectangle, kWhite, fill.arc); });
            const PixelBox box(frame, fill.rectangle, fill.arc);
            // No outline: a hard edge, every pixel in or out by its centre (the
            // fans' chords lie within a fifth of a pixel of the circle).
            long wrong = 0;
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x) {
                    const double distance = box.Distance(x + 0.5, y + 0.5), coverage = Coverage(frame, x, y);
                    if (distance < -0.2) wrong += coverage != 1.0;
                    if (distance > 0.01) wrong += coverage != 0.0;
                    if (distance >= -0.2 && distance <= 0.01) wrong += coverage != 0.0 && coverage != 1.0;
                }
            EXPECT_EQ(wrong, 0);
        }
}

TEST(GfxRectanglePixels, ATranslucentRoundedFillHasOneOpacityEverywhere) {
    const ColorF halfWhite{1, 1, 1, 0.5f};
    const Rgba expected = TestSupport::Bytes({0.5f, 0.5f, 0.5f, 1});
    const RectF square{-0.12f, 0.03f, 0.4f, 0.4f};
    const struct {
        RectF rectangle;
        float arc;
    } cases[] = {{kBox, 0}, {kBox, 0.05f}, {kBox, kBox.height / 2}, {square, 0.2f}};
    for (const ScreenSize& screen : kAllScreens)
        for (const auto& fill : cases) {
            SCOPED_TRACE(screen.Name() + " arc " + std::to_string(fill.arc));
            const Frame frame = GfxRender::Render(screen.width, screen.height, [&] {
                GFX::DrawRectangleArcFill(fill.rectangle, halfWhite, fill.arc);
            });
            const PixelBox box(frame, fill.rectangle, fill.arc);
            // Pieces that overlapped would show brighter seams, gaps black ones.
            long inside = 0, overlapped = 0, missing = 0;
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x) {
                    const Rgba pixel = frame.At(x, y);
                    const bool covered = TestSupport::Near(pixel, expected, 1);
                    overlapped += !covered && pixel.r != 0;
                    if (box.Distance(x + 0.5, y + 0.5) < -0.2) {
                        ++inside;
                        missing += !covered;
                    }
                }
            EXPECT_GT(inside, 1000);
            EXPECT_EQ(overlapped, 0);
            EXPECT_EQ(missing, 0);
        }
}

testing::AssertionResult LiesBetween(Rgba pixel, Rgba a, Rgba b) {
    constexpr int kRounding = 4;
    auto between = [&](int value, int from, int to) {
        return value >= std::min(from, to) - kRounding && value <= std::max(from, to) + kRounding;
    };
    if (between(pixel.r, a.r, b.r) && between(pixel.g, a.g, b.g) && between(pixel.b, a.b, b.b) && pixel.a == 255)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << pixel.r << ", " << pixel.g << ", " << pixel.b << ", " << pixel.a
                                       << ") lies outside the colours between (" << a.r << ", " << a.g << ", " << a.b
                                       << ") and (" << b.r << ", " << b.g << ", " << b.b << ")";
}

TEST(GfxRectanglePixels, FillsOnAColouredBackgroundShowOnlyTheirOwnColourMixedWithIt) {
    const ColorF background{0.9f, 0.85f, 0.3f, 1}, teal{0.1f, 0.6f, 0.55f, 1}, violet{0.55f, 0.25f, 0.8f, 1};
    const RectF leftBox{-0.5f, -0.3f, 0.4f, 0.5f}, rightBox{0.1f, -0.3f, 0.4f, 0.5f};
    const Frame frame = GfxRender::Render(
        GfxPixelChecks::kLandscape.width, GfxPixelChecks::kLandscape.height,
        [&] {
            GFX::DrawRectangleFill(leftBox, teal);
            GFX::DrawRectangleArcFill(rightBox, violet, 0.1f);
            GFX::DrawRectangleArc(rightBox, violet, 0.1f);
        },
        background);
    const Rgba backgroundRgba = TestSupport::Bytes(background);
    const Rgba tealRgba = TestSupport::Bytes(teal), violetRgba = TestSupport::Bytes(violet);
    EXPECT_TRUE(TestSupport::Near(frame.At(static_cast<int>(frame.PixelX(-0.3)), frame.height / 2), tealRgba, 1));
    EXPECT_TRUE(TestSupport::Near(frame.At(static_cast<int>(frame.PixelX(0.3)), frame.height / 2), violetRgba, 1));
    // No darker seam where fill and outline meet: every pixel lies between the
    // shape's colour and the background, channel by channel, within the few
    // levels of rounding that the outline's faint 8-bit blends add up to.
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const Rgba shape = x < frame.width / 2 ? tealRgba : violetRgba;
            ASSERT_TRUE(LiesBetween(frame.At(x, y), shape, backgroundRgba)) << x << "," << y;
        }
}

TEST(GfxRectanglePixels, AMatrixLeftOnTheSharedFillMaterialDoesNotMoveTheFills) {
    auto paint = [] {
        GFX::DrawRectangleFill({-0.4f, 0.1f, 0.3f, 0.2f}, kWhite);
        GFX::DrawRectangleArcFill({0.05f, -0.3f, 0.3f, 0.25f}, kWhite, 0.06f);
    };
    const Frame plain = GfxRender::Render(kPortrait.width, kPortrait.height, paint);
    // As a fill with a matrix of its own leaves it.
    Platform::Material& fill = Velko::GfxRectangleProbe::FillMaterial();
    ASSERT_TRUE(fill);
    fill.SetMatrix("RotationMatrix", Platform::Mat4::RotationZ(0.7f));
    const Frame after = GfxRender::Render(kPortrait.width, kPortrait.height, paint);
    EXPECT_EQ(after.pixels, plain.pixels);
}

// A portrait frame painted with each draw alone, then with draws joined.
struct AloneAndJoined {
    Frame alone, joined;
};
AloneAndJoined RenderAloneAndJoined(const std::function<void()>& paint) {
    Platform::Render::SetBatching(false);
    Frame alone = GfxRender::Render(kPortrait.width, kPortrait.height, paint);
    Platform::Render::SetBatching(true);
    return {std::move(alone), GfxRender::Render(kPortrait.width, kPortrait.height, paint)};
}

// How many channel values of two frames differ by more than 1.
long ValuesApart(const Frame& a, const Frame& b) {
    long apart = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) apart += std::abs(int(a.pixels[i]) - int(b.pixels[i])) > 1;
    return apart;
}

// In both frames, the reddest pixel within `reach` pixels of the drawing
// space's (x, y) is opaque red, with nothing drawn over it; and the frames agree.
void ExpectRedOnTopInBoth(const AloneAndJoined& frames, float x, float y, int reach) {
    const int px = static_cast<int>(std::lround(frames.joined.PixelX(x)));
    const int py = static_cast<int>(std::lround(frames.joined.PixelY(y)));
    for (const Frame* frame : {&frames.alone, &frames.joined}) {
        Rgba reddest{0, 255, 255, 255};
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const Rgba pixel = frame->At(px + dx, py + dy);
                if (pixel.r - pixel.g > reddest.r - reddest.g) reddest = pixel;
            }
        EXPECT_TRUE(TestSupport::Near(reddest, Rgba{255, 0, 0, 255}, 1))
            << (frame == &frames.alone ? "alone: " : "joined: ") << reddest.r << " " << reddest.g << " " << reddest.b;
    }
    EXPECT_EQ(ValuesApart(frames.alone, frames.joined), 0);
}

// A draw that comes after a rounded outline and crosses it stays over it when
// draws are joined: a line over the outline's upper right corner, with a line
// of the same kind drawn before the outline far from it, which the later line
// could join only by passing the outline.
TEST(GfxRectanglePixels, ALineOverARoundedOutlinesCornerStaysOverItWhenDrawsAreJoined) {
    const ColorF kRed{1, 0, 0, 1};
    const RectF box{-0.3f, -0.2f, 0.5f, 0.4f};
    constexpr float kArc = 0.12f;
    // The corner's centre, and its arc's middle point.
    const float centreX = box.x + box.width - kArc, centreY = box.y + box.height - kArc;
    constexpr float kDiagonal = 0.70710678f;
    auto paint = [&] {
        GFX::DrawLine({-0.5f, -0.8f, 0}, {-0.2f, -0.8f, 0}, kRed, 1);
        GFX::DrawRectangleArc(box, kWhite, kArc);
        GFX::DrawLine({centreX + 0.5f * kArc * kDiagonal, centreY + 0.5f * kArc * kDiagonal, 0},
                      {centreX + 1.5f * kArc * kDiagonal, centreY + 1.5f * kArc * kDiagonal, 0}, kRed, 1);
    };
    // Where the line crosses the outline's opaque middle, the reddest pixel
    // nearby is the line's own colour, with no white of the outline over it.
    ExpectRedOnTopInBoth(RenderAloneAndJoined(paint), centreX + kArc * kDiagonal, centreY + kArc * kDiagonal, 1);
}

// A line over one of two circle outlines that were joined into one GL draw
// stays over it: a line of the same kind drawn before them, far from both,
// could take in the later line only by passing both outlines, whichever of
// the two the later line crosses.
TEST(GfxRectanglePixels, ALineOverEitherOfTwoJoinedOutlinesStaysOverIt) {
    const ColorF kRed{1, 0, 0, 1};
    constexpr float kRadius = 0.15f;
    const Platform::Vec3 centres[] = {{-0.3f, 0.3f, 0}, {0.3f, 0.3f, 0}};
    for (const int crossed : {0, 1}) {
        SCOPED_TRACE(crossed == 0 ? "the first outline crossed" : "the second outline crossed");
        const Platform::Vec3 rim{centres[crossed].x + kRadius, centres[crossed].y, 0};
        auto paint = [&] {
            GFX::DrawLine({-0.5f, -0.8f, 0}, {-0.2f, -0.8f, 0}, kRed, 1);
            for (const Platform::Vec3& centre : centres) GFX::DrawCircle(centre, kWhite, kRadius);
            GFX::DrawLine({rim.x - 0.05f, rim.y, 0}, {rim.x + 0.05f, rim.y, 0}, kRed, 1);
        };
        ExpectRedOnTopInBoth(RenderAloneAndJoined(paint), rim.x, rim.y, 0);
    }
}

// A fill that comes after a draw it covers stays over it when draws are
// joined, wherever its vertices' box puts it: an earlier fill far away could
// take it in only by moving it under that draw. The fill's opaque red must be
// all there is where the two meet, and the frame must be the unjoined one.
TEST(GfxRectanglePixels, AFillOverAnEarlierDrawStaysOverItWhenDrawsAreJoined) {
    const ColorF kRed{1, 0, 0, 1};
    constexpr float kDiagonal = 0.70710678f;
    // A rounded fill's corner (its fan, away from its bands) over a line.
    const RectF box{-0.3f, -0.2f, 0.5f, 0.4f};
    constexpr float kArc = 0.15f;
    const float cornerX = box.x + box.width - kArc, cornerY = box.y + box.height - kArc;
    const Platform::Vec3 fanMiddle{cornerX + 0.8f * kArc * kDiagonal, cornerY + 0.8f * kArc * kDiagonal, 0};
    // A slice fill drawn at the far left and moved by its matrix onto a circle's outline.
    const Platform::Vec3 ringCentre{0.35f, 0.3f, 0}, farLeft{-0.5f, 0.3f, 0};
    constexpr float kRingRadius = 0.2f;
    struct Case {
        const char* name;
        Platform::Vec3 probe;  // where the fill covers the earlier draw
        std::function<void()> earlierDraw, fill;
    };
    const Case cases[] = {
        {"a rounded fill's corner over a line", fanMiddle,
         [&] {
             GFX::DrawLine({fanMiddle.x - 0.03f, fanMiddle.y + 0.03f, 0}, {fanMiddle.x + 0.03f, fanMiddle.y - 0.03f, 0},
                           kWhite, 1);
         },
         [&] { GFX::DrawRectangleArcFill(box, kRed, kArc); }},
        {"a slice fill moved by its matrix over a circle",
         {ringCentre.x + kRingRadius, ringCentre.y, 0},
         [&] { GFX::DrawCircle(ringCentre, kWhite, kRingRadius); },
         [&] {
             GFX::DrawCircleSliceFill(farLeft, kRed, 0.2f, 0.3f, 0.1f, 0.3f,
                                      Platform::Mat4::Translation(ringCentre.x - farLeft.x, 0, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto paint = [&] {
            GFX::DrawCircleSliceFill({0, -0.8f, 0}, kRed, 0, 0.5f, 0.05f, 0.1f);
            c.earlierDraw();
            c.fill();
        };
        ExpectRedOnTopInBoth(RenderAloneAndJoined(paint), c.probe.x, c.probe.y, 0);
    }
}

}  // namespace
