// What lines, circle slices and rotators look like: real headless renders of
// white on black, checked pixel by pixel on portrait, landscape and square
// screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "GfxRender.h"
#include "drawing/GFX.h"
#include "platform/core/Angles.h"

namespace {
using GfxRender::Frame;
using Platform::ColorF;
using Platform::Mat4;
using Platform::Vec3;
using Velko::GFX;

constexpr double kTwoPi = 2 * Platform::kPi;
const ColorF kWhite{1, 1, 1, 1};

struct ScreenSize {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
    // The largest radius, in drawing units, that fits around the centre.
    double Reach() const { return std::min(1.0, double(width) / height); }
};
const ScreenSize kAllScreens[] = {{540, 960}, {960, 540}, {600, 600}};

double Coverage(const Frame& frame, int x, int y) { return frame.At(x, y).r / 255.0; }

struct PixelPoint {
    double x, y;
};
PixelPoint ToPixels(const Frame& frame, const Vec3& p) { return {frame.PixelX(p.x), frame.PixelY(p.y)}; }

// Distance in pixels from the pixel centre (x, y) to the segment a-b, and how
// far along it the nearest point lies (0 at a, 1 at b, outside 0..1 past the ends).
struct SegmentOffset {
    double distance, along;
};
SegmentOffset OffsetFromSegment(PixelPoint a, PixelPoint b, int x, int y) {
    const double dx = b.x - a.x, dy = b.y - a.y, px = x + 0.5 - a.x, py = y + 0.5 - a.y;
    const double along = (px * dx + py * dy) / (dx * dx + dy * dy);
    const double t = std::clamp(along, 0.0, 1.0);
    return {std::hypot(px - t * dx, py - t * dy), along};
}

TEST(GfxLinePixels, ALineCoversTheBandBetweenItsPointsAndNothingPastItsEnds) {
    const Vec3 from{-0.3f, -0.2f, 0}, to{0.25f, 0.3f, 0};
    for (const ScreenSize& screen : kAllScreens) {
        for (const float blur : {0.0f, 1.0f}) {
            SCOPED_TRACE(screen.Name() + " blur " + std::to_string(blur));
            const Frame frame =
                GfxRender::Render(screen.width, screen.height, [&] { GFX::DrawLine(from, to, kWhite, blur); });
            const PixelPoint a = ToPixels(frame, from), b = ToPixels(frame, to);
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            long inked = 0;
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x) {
                    if (Coverage(frame, x, y) == 0) continue;
                    ++inked;
                    const SegmentOffset offset = OffsetFromSegment(a, b, x, y);
                    // The soft edge ends a pixel and a half out; a pixel centre lies
                    // up to another 0.71 px from the line through the pixel.
                    ASSERT_LE(offset.distance, 2.5) << x << "," << y;
                    ASSERT_GE(offset.along * length, -1.0) << x << "," << y;
                    ASSERT_LE((offset.along - 1) * length, 1.0) << x << "," << y;
                }
            EXPECT_GT(inked, length * (blur > 0 ? 2 : 0.7));
            // Solid all along the line: some pixel next to every point of it is
            // nearly full (a pixel centre may lie half a pixel off the line).
            for (int step = 0; step <= 40; ++step) {
                const double t = step / 40.0;
                const int x = static_cast<int>(a.x + t * (b.x - a.x)), y = static_cast<int>(a.y + t * (b.y - a.y));
                double peak = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        peak = std::max(peak, Coverage(frame, std::clamp(x + dx, 0, frame.width - 1),
                                                       std::clamp(y + dy, 0, frame.height - 1)));
                ASSERT_GE(peak, 0.7) << "at " << t;
            }
        }
    }
}

// Mean coverage of each row near a horizontal line, over columns in its middle.
std::vector<std::pair<double, double>> RowsAcross(const Frame& frame, double lineY) {
    const int row = static_cast<int>(frame.PixelY(lineY));
    std::vector<std::pair<double, double>> rows;  // distance from the line in pixels, coverage
    for (int y = row - 30; y <= row + 30; ++y) {
        double sum = 0;
        for (int x = frame.width / 2 - 20; x < frame.width / 2 + 20; ++x) sum += Coverage(frame, x, y);
        rows.push_back({std::abs(y + 0.5 - frame.PixelY(lineY)), sum / 40});
    }
    return rows;
}

// The band's width in pixels, opaque core included: its coverage summed across.
double BandWidth(const Frame& frame, double lineY) {
    double sum = 0;
    for (const auto& [distance, coverage] : RowsAcross(frame, lineY)) sum += coverage;
    return sum;
}

// How far from the line the band still shows (a fiftieth covered).
double BandReach(const Frame& frame, double lineY) {
    double reach = 0;
    for (const auto& [distance, coverage] : RowsAcross(frame, lineY))
        if (coverage >= 0.02) reach = std::max(reach, distance);
    return reach;
}

TEST(GfxLinePixels, TheSoftEdgeWidensWithBlurAndBlurZeroIsAHardLine) {
    const float lineY = 0.1f;
    for (const ScreenSize& screen : kAllScreens) {
        SCOPED_TRACE(screen.Name());
        auto render = [&](float blur) {
            return GfxRender::Render(screen.width, screen.height, [&] {
                GFX::DrawLine({-0.3f, lineY, 0}, {0.3f, lineY, 0}, kWhite, blur);
            });
        };
        const Frame hard = render(0), soft = render(1), blurred = render(3), flipped = render(-1);
        // Blur 0: one full row of pixels and nothing else.
        EXPECT_NEAR(BandWidth(hard, lineY), 1.0, 0.01);
        const int row = static_cast<int>(hard.PixelY(lineY));
        for (int y = row - 30; y <= row + 30; ++y) {
            const double c = Coverage(hard, hard.width / 2, y);
            EXPECT_TRUE(c == 0 || c == 1) << "row " << y << " coverage " << c;
        }
        // The soft edge ends about a pixel and a half out at blur 1, three times as far at blur 3.
        EXPECT_GT(BandWidth(soft, lineY), 1.25);
        EXPECT_GT(BandWidth(blurred, lineY), BandWidth(soft, lineY) + 0.5);
        EXPECT_LE(BandReach(soft, lineY), 2.0);
        EXPECT_GE(BandReach(blurred, lineY), 2 * BandReach(soft, lineY));
        EXPECT_LE(BandReach(blurred, lineY), 3 * 1.45 + 1);
        // A negative blur spreads the same layers to the other sides: the same band.
        EXPECT_NEAR(BandWidth(flipped, lineY), BandWidth(soft, lineY), 0.05);
    }
}

TEST(GfxLinePixels, ATranslucentLineKeepsOneOpacity) {
    for (const ScreenSize& screen : kAllScreens) {
        SCOPED_TRACE(screen.Name());
        for (const float blur : {1.0f, 3.0f}) {
            const Frame frame = GfxRender::Render(screen.width, screen.height, [&] {
                GFX::DrawLine({-0.3f, -0.2f, 0}, {0.25f, 0.3f, 0}, {1, 1, 1, 0.5f}, blur);
            });
            int brightest = 0;
            for (size_t at = 0; at < frame.pixels.size(); at += 4)
                brightest = std::max<int>(brightest, frame.pixels[at]);
            EXPECT_NEAR(brightest, 128, 2) << "blur " << blur;
        }
    }
}

// Pixels at least half covered.
std::vector<bool> Covered(const Frame& frame) {
    std::vector<bool> covered(static_cast<size_t>(frame.width) * frame.height);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            covered[static_cast<size_t>(y) * frame.width + x] = Coverage(frame, x, y) >= 0.5;
    return covered;
}

// Covered pixels with an uncovered 4-neighbour: the fill's edge.
std::vector<bool> Edge(const Frame& frame, const std::vector<bool>& covered) {
    std::vector<bool> edge(covered.size());
    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < frame.width && y < frame.height &&
               covered[static_cast<size_t>(y) * frame.width + x];
    };
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            edge[static_cast<size_t>(y) * frame.width + x] =
                at(x, y) && !(at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1));
    return edge;
}

// How many pixels of `marked` have none of `other` within `reach` pixels.
long FarFrom(const Frame& frame, const std::vector<bool>& marked, const std::vector<bool>& other, int reach) {
    long far = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            if (!marked[static_cast<size_t>(y) * frame.width + x]) continue;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < frame.width && ny < frame.height &&
                           other[static_cast<size_t>(ny) * frame.width + nx];
                }
            far += !near;
        }
    return far;
}

TEST(GfxSlicePixels, AnOutlinedAndAFilledSliceWithTheSameArgumentsCoverTheSameRegion) {
    struct Slice {
        const char* name;
        float start, end;
    };
    const Slice slices[] = {{"forwards", 0.05f, 0.3f},
                            {"backwards", 0.3f, 0.05f},
                            {"across the start of the turn", 0.9f, 1.15f},
                            {"backwards across the start", 0.1f, -0.2f}};
    const Vec3 centre{0.05f, -0.05f, 0};
    for (const ScreenSize& screen : kAllScreens) {
        const float inner = static_cast<float>(0.35 * screen.Reach()), outer = static_cast<float>(0.8 * screen.Reach());
        for (const Slice& slice : slices) {
            SCOPED_TRACE(screen.Name() + " " + slice.name);
            const Frame fill = GfxRender::Render(screen.width, screen.height, [&] {
                GFX::DrawCircleSliceFill(centre, kWhite, slice.start, slice.end, inner, outer);
            });
            const Frame outline = GfxRender::Render(screen.width, screen.height, [&] {
                GFX::DrawCircleSlice(centre, kWhite, slice.start, slice.end, inner, outer);
            });
            const std::vector<bool> edge = Edge(fill, Covered(fill)), drawn = Covered(outline);
            EXPECT_GT(std::count(drawn.begin(), drawn.end(), true), 500);
            // Every outline pixel lies on the fill's edge, and the outline goes all round it.
            EXPECT_EQ(FarFrom(fill, drawn, edge, 2), 0);
            EXPECT_EQ(FarFrom(fill, edge, drawn, 2), 0);
        }
    }
}

TEST(GfxSlicePixels, AnOutlinedSlicesArcsTakeTheirCoverageFromTheCircleWithinItsWedgeOnly) {
    // Away from the two sides (straight lines along the wedge's edges), every
    // pixel inside the wedge takes the band's profile, clamp(1.5 - |d|, 0, 1),
    // from its distance d to the nearer arc's circle, once (a pixel drawn
    // twice would show more), and every pixel outside it is left dark.
    struct Slice {
        const char* name;
        float start, end;
    };
    const Slice slices[] = {{"a narrow one", 0.2f, 0.23f},
                            {"backwards across the start of the turn", 0.1f, -0.2f},
                            {"more than half a turn", 0.1f, 0.8f},
                            {"a turn and more", 0.0f, 1.2f}};
    const Vec3 centre{0.05f, -0.05f, 0};
    constexpr double kSideMarginPixels = 3;
    for (const ScreenSize& screen : kAllScreens) {
        const float inner = static_cast<float>(0.35 * screen.Reach()), outer = static_cast<float>(0.8 * screen.Reach());
        for (const Slice& slice : slices) {
            SCOPED_TRACE(screen.Name() + " " + slice.name);
            const Frame frame = GfxRender::Render(screen.width, screen.height, [&] {
                GFX::DrawCircleSlice(centre, kWhite, slice.start, slice.end, inner, outer);
            });
            const double first = std::min(slice.start, slice.end), span = std::abs(slice.end - slice.start);
            const double cx = frame.PixelX(centre.x), cy = frame.PixelY(centre.y);
            const double radii[] = {inner * frame.Scale(), outer * frame.Scale()};
            // Distance in pixels from the side at `turns`, a ray from the centre.
            const auto fromSide = [&](double x, double y, double turns) {
                const double dx = std::sin(turns * kTwoPi), dy = -std::cos(turns * kTwoPi);
                const double along = x * dx + y * dy;
                return along < 0 ? std::hypot(x, y) : std::abs(x * dy - y * dx);
            };
            double worst = 0;
            int worstX = 0, worstY = 0;
            long inked = 0;
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x) {
                    const double px = x + 0.5 - cx, py = y + 0.5 - cy;
                    // The sides stand at both angles, even round a whole turn.
                    if (std::min(fromSide(px, py, slice.start), fromSide(px, py, slice.end)) < kSideMarginPixels)
                        continue;
                    const double turns = std::atan2(px, -py) / kTwoPi;
                    const bool inside = span >= 1 || turns - first - std::floor(turns - first) < span;
                    double expected = 0;
                    for (const double radius : radii)
                        expected =
                            std::max(expected, std::clamp(1.5 - std::abs(std::hypot(px, py) - radius), 0.0, 1.0));
                    if (!inside) expected = 0;
                    const double off = std::abs(Coverage(frame, x, y) - expected);
                    inked += expected > 0;
                    if (off > worst) std::tie(worst, worstX, worstY) = std::tuple(off, x, y);
                }
            EXPECT_GT(inked, 20) << "the arcs show";
            EXPECT_LE(worst, 3.0 / 255) << "at " << worstX << "," << worstY;
        }
    }
}

TEST(GfxSlicePixels, APieSliceReachesTheCentre) {
    for (const ScreenSize& screen : kAllScreens) {
        SCOPED_TRACE(screen.Name());
        const float radius = static_cast<float>(0.8 * screen.Reach());
        const Frame fill = GfxRender::Render(screen.width, screen.height,
                                             [&] { GFX::DrawCircleSliceFill({}, kWhite, 0.1f, 0.35f, 0, radius); });
        const Frame outline = GfxRender::Render(screen.width, screen.height,
                                                [&] { GFX::DrawCircleSlice({}, kWhite, 0.1f, 0.35f, 0, radius); });
        // Along the middle of the slice the fill is full from 2 pixels out of the centre.
        const double middle = 0.225 * kTwoPi;
        for (double out = 2; out < radius * fill.Scale() - 2; out += 1) {
            const int x = static_cast<int>(fill.width / 2.0 + out * std::sin(middle));
            const int y = static_cast<int>(fill.height / 2.0 - out * std::cos(middle));
            ASSERT_EQ(Coverage(fill, x, y), 1.0) << out << " px out";
        }
        double area = 0;
        for (int y = 0; y < fill.height; ++y)
            for (int x = 0; x < fill.width; ++x) area += Coverage(fill, x, y);
        const double expected = 0.25 * kTwoPi / 2 * radius * radius * fill.Scale() * fill.Scale();
        EXPECT_NEAR(area / expected, 1.0, 0.01);
        // Both sides of the outline start at the centre.
        const int cx = outline.width / 2, cy = outline.height / 2;
        double peak = 0;
        for (int dy = -1; dy <= 0; ++dy)
            for (int dx = -1; dx <= 0; ++dx) peak = std::max(peak, Coverage(outline, cx + dx, cy + dy));
        EXPECT_GE(peak, 0.97);
    }
}

TEST(GfxSlicePixels, ASemiTransparentFillKeepsOneOpacityAcrossIt) {
    for (const ScreenSize& screen : kAllScreens) {
        SCOPED_TRACE(screen.Name());
        const float inner = static_cast<float>(0.1 * screen.Reach()), outer = static_cast<float>(0.9 * screen.Reach());
        const Frame frame = GfxRender::Render(screen.width, screen.height, [&] {
            GFX::DrawCircleSliceFill({}, {1, 1, 1, 0.5f}, 0.05f, 0.8f, inner, outer);
        });
        long half = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const int level = frame.At(x, y).r;
                ASSERT_TRUE(level == 0 || std::abs(level - 128) <= 1) << x << "," << y << " level " << level;
                half += level != 0;
            }
        const double expected = 0.75 * kTwoPi / 2 * (outer * outer - inner * inner) * frame.Scale() * frame.Scale();
        EXPECT_NEAR(half / expected, 1.0, 0.01);
    }
}

// The on and off runs of a rotator sampled round the circle of `radius`
// (pixels) about the centre: the angle (from +y towards +x) of each dash's middle.
std::vector<double> DashMiddles(const Frame& frame, double radius) {
    constexpr int kSamples = 6000;
    std::vector<bool> on(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const double angle = kTwoPi * i / kSamples;
        const int x = static_cast<int>(frame.width / 2.0 + radius * std::sin(angle));
        const int y = static_cast<int>(frame.height / 2.0 - radius * std::cos(angle));
        on[static_cast<size_t>(i)] = Coverage(frame, x, y) >= 0.5;
    }
    // Start at an off sample, so that no dash is split by the seam.
    int first = 0;
    while (first < kSamples && on[static_cast<size_t>(first)]) ++first;
    std::vector<double> middles;
    for (int i = 1; i <= kSamples; ++i) {
        const int at = (first + i) % kSamples;
        if (!on[static_cast<size_t>(at)] || on[static_cast<size_t>((at + kSamples - 1) % kSamples)]) continue;
        int end = 0;
        while (on[static_cast<size_t>((at + end) % kSamples)]) ++end;
        middles.push_back(std::fmod(kTwoPi * (first + i + (end - 1) / 2.0) / kSamples, kTwoPi));
    }
    return middles;
}

// Distance between two angles, round the turn.
double AngleBetween(double a, double b) {
    const double d = std::fmod(std::abs(a - b), kTwoPi);
    return std::min(d, kTwoPi - d);
}

TEST(GfxRotatorPixels, ShowsSeventyFiveDashesAndGapsTurnedByTheMatrix) {
    constexpr double kStep = kTwoPi / 150;  // a dash, or a gap
    for (const ScreenSize& screen : kAllScreens) {
        SCOPED_TRACE(screen.Name());
        const float inner = static_cast<float>(0.6 * screen.Reach()), outer = static_cast<float>(0.9 * screen.Reach());
        const float turn = static_cast<float>(0.3 * kStep);
        const Frame plain =
            GfxRender::Render(screen.width, screen.height, [&] { GFX::DrawRotator({}, kWhite, inner, outer); });
        const Frame identity = GfxRender::Render(screen.width, screen.height,
                                                 [&] { GFX::DrawRotator({}, kWhite, inner, outer, Mat4::Identity()); });
        const Frame turned = GfxRender::Render(screen.width, screen.height, [&] {
            GFX::DrawRotator({}, kWhite, inner, outer, Mat4::RotationZ(turn));
        });
        EXPECT_EQ(plain.pixels, identity.pixels);
        const double middle = 0.75 * screen.Reach() * plain.Scale();
        for (const auto& [frame, shift] : {std::pair{&plain, 0.0}, std::pair{&turned, double(turn)}}) {
            const std::vector<double> middles = DashMiddles(*frame, middle);
            ASSERT_EQ(middles.size(), 75u) << "turned by " << shift;
            // Dash k spans steps 2k to 2k + 1; a counter-clockwise turn lowers its angle.
            for (const double angle : middles) {
                const double k = std::round((angle + shift - 0.5 * kStep) / (2 * kStep));
                ASSERT_LT(AngleBetween(angle, (2 * k + 0.5) * kStep - shift), 0.1 * kStep)
                    << "dash at " << angle << " turned by " << shift;
            }
        }
        // Radially the dashes reach from the inner to the outer radius and no further.
        auto coverageAt = [&](double radius) {
            return Coverage(plain, static_cast<int>(plain.width / 2.0 + radius * plain.Scale() * std::sin(0.5 * kStep)),
                            static_cast<int>(plain.height / 2.0 - radius * plain.Scale() * std::cos(0.5 * kStep)));
        };
        const double pixel = 1 / plain.Scale();
        EXPECT_EQ(coverageAt(inner - 3 * pixel), 0.0);
        EXPECT_EQ(coverageAt(inner + 3 * pixel), 1.0);
        EXPECT_EQ(coverageAt(outer - 3 * pixel), 1.0);
        EXPECT_EQ(coverageAt(outer + 3 * pixel), 0.0);
    }
}

TEST(GfxRotatorPixels, ATranslucentRotatorKeepsOneOpacityOverItsPiledLayers) {
    constexpr double kStep = kTwoPi / 150;
    for (const ScreenSize& screen : kAllScreens) {
        SCOPED_TRACE(screen.Name());
        const float inner = static_cast<float>(0.6 * screen.Reach()), outer = static_cast<float>(0.9 * screen.Reach());
        const Frame frame = GfxRender::Render(screen.width, screen.height, [&] {
            GFX::DrawRotator({}, {1, 1, 1, 0.5f}, inner, outer);
        });
        int brightest = 0;
        for (size_t at = 0; at < frame.pixels.size(); at += 4) brightest = std::max<int>(brightest, frame.pixels[at]);
        EXPECT_LE(brightest, 130) << "no pixel more opaque than the colour";
        // The middle of every dash is the colour's half.
        const double radius = 0.75 * screen.Reach() * frame.Scale();
        for (int dash = 0; dash < 75; ++dash) {
            const double angle = (2 * dash + 0.5) * kStep;
            const int x = static_cast<int>(frame.width / 2.0 + radius * std::sin(angle));
            const int y = static_cast<int>(frame.height / 2.0 - radius * std::cos(angle));
            ASSERT_NEAR(frame.At(x, y).r, 128, 2) << "dash " << dash;
        }
    }
}

}  // namespace
