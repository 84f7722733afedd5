#pragma once
// Pixel checks of the drawing tests, on frames rendered white on black: the
// screens they draw on, coverage, profiles across an edge, and what a soft
// edge and an outline's band must look like. A namespace of their own keeps
// them out of reach of argument-dependent lookup from a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "GfxRender.h"
#include "platform/core/Angles.h"

namespace GfxPixelChecks {
using GfxRender::Frame;

using Platform::kPi;

// The screens the pixel tests draw on.
struct ScreenSize {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
inline const ScreenSize kPortrait{540, 960}, kLandscape{960, 540}, kSquare{600, 600};
inline const ScreenSize kAllScreens[] = {kPortrait, kLandscape, kSquare};

// Coverage of white drawn on black, from the red channel.
inline double Coverage(const Frame& frame, int x, int y) { return frame.At(x, y).r / 255.0; }

struct Point {
    double x, y;
};

inline Point CoverageCentroid(const Frame& frame) {
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const double c = Coverage(frame, x, y);
            sum += c;
            sx += c * (x + 0.5);
            sy += c * (y + 0.5);
        }
    return {sx / sum, sy / sum};
}

inline double CoveredArea(const Frame& frame) {
    double sum = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) sum += Coverage(frame, x, y);
    return sum;
}

// A pixel centre's signed distance in pixels from an edge (positive outside),
// or nothing for a pixel that belongs to no edge being measured.
using EdgeDistance = std::function<std::optional<double>(double x, double y)>;

// Mean coverage of the pixels whose centres lie at each distance from an edge,
// within `reach` pixels of it, in bins of a quarter pixel.
inline std::map<int, double> EdgeProfile(const Frame& frame, const EdgeDistance& distance, double reach) {
    std::map<int, std::pair<double, int>> bins;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const std::optional<double> offset = distance(x + 0.5, y + 0.5);
            if (!offset || std::abs(*offset) > reach) continue;
            auto& bin = bins[static_cast<int>(std::floor(*offset * 4))];
            bin.first += Coverage(frame, x, y);
            ++bin.second;
        }
    std::map<int, double> profile;
    for (const auto& [bin, sum] : bins) profile[bin] = sum.first / sum.second;
    return profile;
}

// The profile across the circle of `radius` pixels around `centre` (pixels).
inline std::map<int, double> RadialProfile(const Frame& frame, Point centre, double radius, double reach) {
    return EdgeProfile(
        frame,
        [&](double x, double y) { return std::optional<double>(std::hypot(x - centre.x, y - centre.y) - radius); },
        reach);
}
inline double BinOffset(int bin) { return (bin + 0.5) / 4.0; }

// Where the profile first falls through 50 %, going outwards (pixels from the
// edge). A straight edge fills only the bins of its pixels' one phase, so the
// crossing is found between the neighbouring bins that are filled.
inline double HalfCoverageCrossing(const std::map<int, double>& profile) {
    for (auto it = std::next(profile.begin()); it != profile.end(); ++it) {
        const auto previous = std::prev(it);
        if (previous->second >= 0.5 && it->second < 0.5) {
            const double t = (previous->second - 0.5) / (previous->second - it->second);
            return BinOffset(previous->first) + t * (BinOffset(it->first) - BinOffset(previous->first));
        }
    }
    return 1e9;
}

// A readback's 8-bit rounding moves a half-coverage point found on a
// one-pixel ramp by up to this much.
constexpr double kReadbackRoundingPixels = 0.02;

// A filled shape's half-coverage point, `crossing` pixels outside its edge:
// outside, by a pixel at most, never inside.
inline void ExpectHalfCoverageJustOutside(double crossing) {
    EXPECT_GE(crossing, -kReadbackRoundingPixels) << "half coverage inside the edge";
    EXPECT_LE(crossing, 1 + kReadbackRoundingPixels) << "half coverage more than a pixel outside the edge";
}

// The same from a profile across the edge, whatever phase its pixels have:
// at least half covered up to the edge, at most half from a pixel outside.
inline void ExpectHalfCoverageJustOutside(const std::map<int, double>& profile) {
    for (const auto& [bin, coverage] : profile) {
        if (bin + 1 <= 0) {
            EXPECT_GE(coverage, 0.5) << "inside, at " << BinOffset(bin) << " px";
        }
        if (bin >= 4) {
            EXPECT_LE(coverage, 0.5 + 1 / 255.0) << "outside, at " << BinOffset(bin) << " px";
        }
    }
}

// A filled shape's edge: opaque more than a pixel inside, clear beyond
// `clearBeyond` pixels outside, and falling all the way (a gap between a fill
// and its outline would dip and rise again).
inline void ExpectEdgeFadesOut(const std::map<int, double>& profile, double clearBeyond) {
    double previous = 1;
    for (const auto& [bin, coverage] : profile) {
        const double offset = BinOffset(bin);
        if (offset < -1) {
            EXPECT_EQ(coverage, 1.0) << "inside, at " << offset << " px";
        }
        if (offset > clearBeyond) {
            EXPECT_EQ(coverage, 0.0) << "outside, at " << offset << " px";
        }
        EXPECT_LE(coverage, previous + 0.02) << "the edge only fades, at " << offset << " px";
        previous = coverage;
    }
}

// An outline's band: at least `peakCoverage` on the edge, centred on it
// within `centreTolerance` pixels (where its coverage first and last exceeds
// one half), under three pixels wide, and clear beyond `clearBeyond` pixels.
inline void ExpectOutlineBand(const std::map<int, double>& profile, double centreTolerance, double clearBeyond,
                              double peakCoverage = 0.97) {
    double inner = 1e9, outer = -1e9, peak = 0;
    for (const auto& [bin, coverage] : profile) {
        if (coverage >= 0.5) {
            inner = std::min(inner, BinOffset(bin));
            outer = std::max(outer, BinOffset(bin));
        }
        peak = std::max(peak, coverage);
        if (std::abs(BinOffset(bin)) > clearBeyond) {
            EXPECT_EQ(coverage, 0.0) << "at " << BinOffset(bin) << " px";
        }
    }
    EXPECT_GE(peak, peakCoverage);
    EXPECT_NEAR((inner + outer) / 2, 0.0, centreTolerance) << "band from " << inner << " to " << outer << " px";
    EXPECT_LT(outer - inner, 3.0);
}

}  // namespace GfxPixelChecks
