// The soft edge of every layered shape as the pixels show it, with the shape
// moved by a quarter of a pixel at a time: white on black at a phone's size,
// coverage read along one row or column of pixels across the edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GfxPixelChecks.h"
#include "GfxRender.h"
#include "drawing/GFX.h"

namespace {
using GfxPixelChecks::Coverage;
using GfxPixelChecks::ScreenSize;
using GfxRender::Frame;
using Platform::ColorF;
using Platform::RectF;
using Platform::Vec3;
using Velko::GFX;

const ColorF kWhite{1, 1, 1, 1};
const ScreenSize kPhone{1080, 1920}, kPhoneLandscape{1920, 1080}, kSquare{1080, 1080};
const ScreenSize kScreens[] = {kPhone, kPhoneLandscape, kSquare};
constexpr double kSubPixelOffsets[] = {0, 0.25, 0.5, 0.75};
constexpr double kDegree = GfxPixelChecks::kPi / 180;
// Pixels read on either side of an edge: past the band's reach, short of the
// next dash of a rotator.
constexpr int kSectionHalfLength = 5;
// How much the weight across an edge may change from one offset to another.
constexpr double kSteadyWeightShare = 0.05;

// How far a soft edge may reach, in pixels: 15/16 of the alias
// distance (3 over the screen's shorter side, times the blur), on `screen`.
double EdgeLimitPixels(const ScreenSize& screen, double blur = 1) {
    const double aliasDistance = 3.0 / std::min(screen.width, screen.height) * blur;
    return 15.0 / 16.0 * aliasDistance * screen.height / 2;
}
// How far the band of blur 1 reaches, in pixels, on every screen: on one less
// tall than 16/15 of its width that is past the limit above (1.41 pixels at
// 1920 x 1080), as no profile within it keeps both the opaque pixel on the
// edge and a fill's rim steady (docs/shaders.md, The edge model).
constexpr double kBandReachPixels = 1.5;

// Where an edge crosses a row (`alongRow`) or column of pixels: the pixels'
// row or column `at`, the edge's position along it in pixels, and which way
// (+1 or -1 in pixel coordinates) lies outside the shape.
struct Section {
    bool alongRow;
    int at;
    double edge;
    int outward;
};

// Coverage across an edge: each pixel's signed distance (outwards) from it.
struct Sample {
    double distance, coverage;
};
std::vector<Sample> Read(const Frame& frame, const Section& section) {
    std::vector<Sample> samples;
    const int first = static_cast<int>(std::floor(section.edge)) - kSectionHalfLength;
    for (int i = first; i <= first + 2 * kSectionHalfLength; ++i) {
        const double coverage = section.alongRow ? Coverage(frame, i, section.at) : Coverage(frame, section.at, i);
        samples.push_back({(i + 0.5 - section.edge) * section.outward, coverage});
    }
    return samples;
}

// The weight of an edge's soft part: the coverage summed across it, less
// the part of each pixel that lies inside the shape, for a filled one.
double EdgeWeight(const std::vector<Sample>& samples, bool filled) {
    double sum = 0;
    for (const Sample& sample : samples)
        sum += sample.coverage - (filled ? std::clamp(0.5 - sample.distance, 0.0, 1.0) : 0.0);
    return sum;
}

double MaxCoverage(const std::vector<Sample>& samples, const std::function<bool(double)>& where) {
    double most = 0;
    for (const Sample& sample : samples)
        if (where(sample.distance)) most = std::max(most, sample.coverage);
    return most;
}

double MinCoverage(const std::vector<Sample>& samples, const std::function<bool(double)>& where) {
    double least = 1;
    for (const Sample& sample : samples)
        if (where(sample.distance)) least = std::min(least, sample.coverage);
    return least;
}

void ExpectSteady(const std::vector<double>& weights, double scale) {
    const auto [lightest, heaviest] = std::minmax_element(weights.begin(), weights.end());
    EXPECT_LE(*heaviest - *lightest, kSteadyWeightShare * scale)
        << "weights from " << *lightest << " to " << *heaviest << " px at the four offsets";
}

// The pixel y of a drawing-space height, and the pixel x of a drawing-space x.
double PixelY(const ScreenSize& screen, double y) { return screen.height / 2.0 - y * screen.height / 2.0; }
double PixelX(const ScreenSize& screen, double x) { return screen.width / 2.0 + x * screen.height / 2.0; }
// A shift of `pixels` in drawing units.
float Units(const ScreenSize& screen, double pixels) { return static_cast<float>(pixels / (screen.height / 2.0)); }

// What lies on either side of the edge read.
enum class Edge {
    Outline,    // a band on the edge: lines and outlines
    Rim,        // a fill under its outline: the band's outer half beyond the fill
    WithinDash  // a rotator's dash, whose edge fades inside it
};

struct EdgeCase {
    std::string name;
    Edge edge;
    // Draws the shape moved by `offset` pixels across the edge read.
    std::function<void(const ScreenSize&, double offset)> draw;
    std::function<Section(const ScreenSize&, double offset)> section;
};

// The middle column, crossing a horizontal edge at drawing height `y`; the
// shape moves up by the offset, and its outside is up (or down, `outwardDown`).
Section MiddleColumn(const ScreenSize& screen, double y, bool outwardDown = false) {
    return {false, screen.width / 2, PixelY(screen, y), outwardDown ? 1 : -1};
}

const float kRadius = 0.3f, kInnerRadius = 0.25f;
const RectF kBox{-0.25f, -0.1f, 0.5f, 0.3f};
RectF Lifted(RectF box, float lift) { return {box.x, box.y + lift, box.width, box.height}; }

// An end of the rotator's first dash (from +y towards +x by a 150th of a
// turn): where the column through its middle crosses its chord at `radius`.
Section RotatorEnd(const ScreenSize& screen, double offset, double radius, bool outwardDown) {
    const double dash = 360.0 / 150 * kDegree;
    const int column = static_cast<int>(PixelX(screen, kRadius * std::sin(dash / 2)));
    const double x = (column + 0.5 - screen.width / 2.0) / (screen.height / 2.0);
    const double along = x / (radius * std::sin(dash));
    const double y = radius * (1 - along + along * std::cos(dash)) + Units(screen, offset);
    return {false, column, PixelY(screen, y), outwardDown ? 1 : -1};
}

const std::vector<EdgeCase>& EdgeCases() {
    static const std::vector<EdgeCase> cases = {
        {"line", Edge::Outline,
         [](const ScreenSize& s, double o) {
             const float y = 0.2f + Units(s, o);
             GFX::DrawLine({-0.3f, y, 0}, {0.3f, y, 0}, kWhite, 1);
         },
         [](const ScreenSize& s, double o) { return MiddleColumn(s, 0.2 + Units(s, o)); }},
        {"circle outline", Edge::Outline,
         [](const ScreenSize& s, double o) {
             GFX::DrawCircle({0, Units(s, o), 0}, kWhite, kRadius);
         },
         [](const ScreenSize& s, double o) { return MiddleColumn(s, kRadius + Units(s, o)); }},
        {"slice outline's arc", Edge::Outline,
         [](const ScreenSize& s, double o) {
             GFX::DrawCircleSlice({0, Units(s, o), 0}, kWhite, -0.1f, 0.1f, kInnerRadius, kRadius);
         },
         [](const ScreenSize& s, double o) { return MiddleColumn(s, kRadius + Units(s, o)); }},
        {"rectangle outline", Edge::Outline,
         [](const ScreenSize& s, double o) { GFX::DrawRectangle(Lifted(kBox, Units(s, o)), kWhite); },
         [](const ScreenSize& s, double o) { return MiddleColumn(s, kBox.y + kBox.height + Units(s, o)); }},
        {"rounded outline", Edge::Outline,
         [](const ScreenSize& s, double o) { GFX::DrawRectangleArc(Lifted(kBox, Units(s, o)), kWhite, 0.04f); },
         [](const ScreenSize& s, double o) { return MiddleColumn(s, kBox.y + kBox.height + Units(s, o)); }},
        {"disc", Edge::Rim,
         [](const ScreenSize& s, double o) {
             GFX::DrawCircleFill({0, Units(s, o), 0}, kWhite, kRadius);
         },
         [](const ScreenSize& s, double o) { return MiddleColumn(s, kRadius + Units(s, o)); }},
        {"bar's outer rim", Edge::Rim,
         [](const ScreenSize& s, double o) {
             GFX::DrawCircleBar({0, Units(s, o), 0}, kWhite, kInnerRadius, kRadius);
         },
         [](const ScreenSize& s, double o) { return MiddleColumn(s, kRadius + Units(s, o)); }},
        {"bar's inner rim", Edge::Rim,
         [](const ScreenSize& s, double o) {
             GFX::DrawCircleBar({0, Units(s, o), 0}, kWhite, kInnerRadius, kRadius);
         },
         [](const ScreenSize& s, double o) { return MiddleColumn(s, kInnerRadius + Units(s, o), true); }},
        {"rectangle fill", Edge::Rim,
         [](const ScreenSize& s, double o) { GFX::DrawRectangleFill(Lifted(kBox, Units(s, o)), kWhite); },
         [](const ScreenSize& s, double o) { return MiddleColumn(s, kBox.y + kBox.height + Units(s, o)); }},
        {"rotator dash's outer end", Edge::WithinDash,
         [](const ScreenSize& s, double o) {
             GFX::DrawRotator({0, Units(s, o), 0}, kWhite, kInnerRadius, kRadius);
         },
         [](const ScreenSize& s, double o) { return RotatorEnd(s, o, kRadius, false); }},
        {"rotator dash's inner end", Edge::WithinDash,
         [](const ScreenSize& s, double o) {
             GFX::DrawRotator({0, Units(s, o), 0}, kWhite, 0.27f, kRadius);
         },
         [](const ScreenSize& s, double o) { return RotatorEnd(s, o, 0.27, true); }},
        {"rotator dash's start", Edge::WithinDash,
         [](const ScreenSize& s, double o) {
             GFX::DrawRotator({Units(s, o), 0, 0}, kWhite, 0.45f, 0.55f);
         },
         [](const ScreenSize& s, double o) {
             // Its row at the middle radius crosses the side straight up from the centre.
             return Section{true, static_cast<int>(PixelY(s, 0.5)), PixelX(s, Units(s, o)), -1};
         }},
    };
    return cases;
}

TEST(GfxEdgePixels, EveryShapesEdgeIsOpaqueOnItAndWeighsTheSameAtEverySubPixelOffset) {
    for (const ScreenSize& screen : kScreens) {
        const double reach = std::max(EdgeLimitPixels(screen), kBandReachPixels);
        for (const EdgeCase& shape : EdgeCases()) {
            SCOPED_TRACE(screen.Name() + " " + shape.name);
            std::vector<double> weights;
            for (const double offset : kSubPixelOffsets) {
                SCOPED_TRACE("offset " + std::to_string(offset) + " px");
                const Frame frame = GfxRender::Render(screen.width, screen.height, [&] { shape.draw(screen, offset); });
                const std::vector<Sample> samples = Read(frame, shape.section(screen, offset));
                switch (shape.edge) {
                    case Edge::Outline:
                        EXPECT_GE(MaxCoverage(samples, [](double d) { return std::abs(d) <= 0.5; }), 0.99);
                        EXPECT_EQ(MaxCoverage(samples, [&](double d) { return std::abs(d) > reach; }), 0.0);
                        weights.push_back(EdgeWeight(samples, false));
                        break;
                    case Edge::Rim:
                        EXPECT_GE(MinCoverage(samples, [](double d) { return d <= 0.5; }), 0.99);
                        EXPECT_GE(MinCoverage(samples, [](double d) { return d <= 0; }), 0.5) << "half inside";
                        EXPECT_LE(MaxCoverage(samples, [](double d) { return d >= 1; }), 0.5 + 1 / 255.0)
                            << "half coverage more than a pixel out";
                        EXPECT_EQ(MaxCoverage(samples, [&](double d) { return d > reach; }), 0.0);
                        weights.push_back(EdgeWeight(samples, true));
                        break;
                    case Edge::WithinDash:
                        EXPECT_GE(MinCoverage(samples, [](double d) { return d <= -1 && d > -2; }), 0.99);
                        EXPECT_EQ(MaxCoverage(samples, [](double d) { return d >= 0; }), 0.0);
                        weights.push_back(EdgeWeight(samples, true));
                        break;
                }
            }
            // An outline's band weighs about 2 pixels; an edge's soft part, 1.
            ExpectSteady(weights, shape.edge == Edge::Outline ? 2 : 1);
        }
    }
}

TEST(GfxEdgePixels, ALinesWeightGrowsWithBlurAndIsTheSameAtEverySubPixelOffset) {
    // Blur 1.25 is where a linearly scaled ramp would weigh most unevenly.
    const double blurs[] = {0, 0.25, 0.5, 1, 1.25, 3};
    for (const ScreenSize& screen : kScreens) {
        double previousWeight = 0;
        for (const double blur : blurs) {
            SCOPED_TRACE(screen.Name() + " blur " + std::to_string(blur));
            const double limit = EdgeLimitPixels(screen, blur);
            std::vector<double> weights;
            for (const double offset : kSubPixelOffsets) {
                SCOPED_TRACE("offset " + std::to_string(offset) + " px");
                const float y = 0.2f + Units(screen, offset);
                const Frame frame = GfxRender::Render(screen.width, screen.height, [&] {
                    GFX::DrawLine({-0.3f, y, 0}, {0.3f, y, 0}, kWhite, static_cast<float>(blur));
                });
                const std::vector<Sample> samples = Read(frame, MiddleColumn(screen, y));
                EXPECT_EQ(MaxCoverage(samples, [&](double d) { return std::abs(d) > limit + 1; }), 0.0);
                weights.push_back(EdgeWeight(samples, false));
            }
            ExpectSteady(weights, std::max(weights.front(), 1.0));
            EXPECT_GT(weights.front(), previousWeight + 0.1) << "heavier than at the blur below";
            previousWeight = weights.front();
        }
    }
}

TEST(GfxEdgePixels, ARoundedOutlinesSidesLieOnTheFillsSidesAlongTheirWholeLength) {
    // 480 x 300 pixels with corners of 40, and corners small enough for the
    // coarsest level of detail; the sides run between the corners' tangent points.
    struct Rounded {
        double widthPixels, heightPixels, arcPixels;
    };
    for (const Rounded rounded : {Rounded{480, 300, 40}, Rounded{120, 90, 3}, Rounded{300, 480, 150}}) {
        SCOPED_TRACE(std::to_string(rounded.arcPixels) + " px corners");
        const ScreenSize& screen = kPhone;
        const double left = 300.25, top = 700.5;  // pixels, y down
        const RectF box{Units(screen, left - screen.width / 2.0),
                        Units(screen, screen.height / 2.0 - top - rounded.heightPixels),
                        Units(screen, rounded.widthPixels), Units(screen, rounded.heightPixels)};
        const Frame frame = GfxRender::Render(screen.width, screen.height, [&] {
            GFX::DrawRectangleArc(box, kWhite, Units(screen, rounded.arcPixels));
        });
        // The band's centre across each column of the upper and lower sides
        // and each row of the left and right ones.
        auto expectCentredOn = [&](bool alongRow, int at, double edge) {
            double sum = 0, moment = 0;
            for (const Sample& sample : Read(frame, {alongRow, at, edge, 1})) {
                sum += sample.coverage;
                moment += sample.coverage * sample.distance;
            }
            EXPECT_NEAR(moment / sum, 0.0, 0.1) << (alongRow ? "row " : "column ") << at;
        };
        const double right = left + rounded.widthPixels, bottom = top + rounded.heightPixels;
        for (int x = static_cast<int>(left + rounded.arcPixels); x + 1 < right - rounded.arcPixels; ++x) {
            expectCentredOn(false, x, top);
            expectCentredOn(false, x, bottom);
        }
        for (int y = static_cast<int>(top + rounded.arcPixels); y + 1 < bottom - rounded.arcPixels; ++y) {
            expectCentredOn(true, y, left);
            expectCentredOn(true, y, right);
        }
    }
}

}  // namespace
