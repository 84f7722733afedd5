// The outline's picture pinned in pixels, on portrait, landscape and square
// phone screens: an even weight at every angle, centred on its circle, discs
// of every size round and of the right radius, and bars without gaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GfxRender.h"
#include "drawing/GFX.h"

namespace {
using GfxRender::Frame;
using Platform::ColorF;
using Platform::Vec3;
using Velko::GFX;

constexpr double kPi = 3.14159265358979;
const ColorF kWhite{1, 1, 1, 1};

struct Screen {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const Screen kScreens[] = {{1080, 1920}, {1920, 1080}, {1080, 1080}};

// A centre off the pixel grid, so that no result hangs on a lucky alignment.
const Vec3 kCentre{0.0123f, -0.0371f, 0};

double Coverage(const Frame& frame, int x, int y) {
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return 0;
    return frame.At(x, y).r / 255.0;
}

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
float Units(const Screen& screen, double pixels) { return static_cast<float>(pixels * 2 / screen.height); }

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

TEST(GfxOutlineShape, AnOutlineWeighsTheSameAtEveryAngleAndIsCentredOnItsCircle) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.Name());
        const float radius = 0.4f;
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
        EXPECT_GT(*lightest, 1.0) << "a line heavier than one pixel";
        EXPECT_LT(*heaviest, 2.0);
    }
}

TEST(GfxOutlineShape, DiscsOfEverySizeAreRoundAndCrossHalfCoverageNearTheirRadius) {
    for (const Screen& screen : kScreens) {
        for (const double radiusPixels : {4.0, 20.0, 400.0}) {
            SCOPED_TRACE(screen.Name() + ", radius " + std::to_string(radiusPixels) + " px");
            const float radius = Units(screen, radiusPixels);
            const Frame frame =
                GfxRender::Render(screen.width, screen.height, [&] { GFX::DrawCircleFill(kCentre, kWhite, radius); });
            std::vector<double> crossings;
            for (int ray = 0; ray < 360; ++ray)
                crossings.push_back(HalfCrossing(frame, ray * kPi / 180, radiusPixels + 6));
            double mean = 0;
            for (double crossing : crossings) mean += crossing / crossings.size();
            EXPECT_NEAR(mean, radiusPixels, 1.0);
            double worst = 0;
            for (double crossing : crossings) worst = std::max(worst, std::abs(crossing - mean));
            EXPECT_LT(worst, 0.5) << "50 % crossings " << worst << " px off round";
        }
    }
}

TEST(GfxOutlineShape, ABarsFillMeetsItsEdgesWithoutAGap) {
    struct Bar {
        double innerPixels, outerPixels;
    };
    for (const Screen& screen : kScreens) {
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

}  // namespace
