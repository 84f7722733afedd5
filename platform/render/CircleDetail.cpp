#include "platform/render/CircleDetail.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Angles.h"

namespace Platform {
namespace CircleDetail {
namespace {

constexpr std::size_t kIndicesPerLoop = kVerticesPerLoop;
constexpr std::size_t kFanIndices = 3 * kSegments;

// Per step m (0 .. kWidestStep): the turn over m samples, and the sagitta of
// its chord in units of the radius, 1 - cos(pi m / 255); worked out once, at
// start-up rather than behind a guard that every detailed draw would test.
struct StepTable {
    std::array<std::array<float, 2>, kWidestStep + 1> turn;
    std::array<float, kWidestStep + 1> sagitta;
    StepTable() {
        for (int m = 0; m <= kWidestStep; ++m) {
            const double angle = 2 * kPi * m / kSegments;
            turn[m] = {static_cast<float>(std::sin(angle)), static_cast<float>(std::cos(angle))};
            sagitta[m] = static_cast<float>(1 - std::cos(angle / 2));
        }
    }
};
const StepTable kSteps;

}  // namespace

int SampleStep(float radiusPixels, float sagittaPixels) {
    const float allowed = sagittaPixels / std::max(std::abs(radiusPixels), 1e-6f);
    const auto& sagitta = kSteps.sagitta;
    // The last step whose chord's sagitta is within the allowed share.
    const auto beyond = std::upper_bound(sagitta.begin() + 1, sagitta.end(), allowed);
    return std::max(1, static_cast<int>(beyond - sagitta.begin()) - 1);
}

std::array<float, 2> TurnOfStep(int step) {
    return kSteps.turn[static_cast<std::size_t>(std::clamp(step, 0, kWidestStep))];
}

bool Fits(MeshLayout layout, const std::vector<uint32_t>& indices, bool lines) {
    switch (layout) {
        case MeshLayout::Plain: return true;
        case MeshLayout::CircleLoops:
            if (!lines || indices.empty() || indices.size() % kIndicesPerLoop != 0) return false;
            for (std::size_t i = 0; i < indices.size(); ++i)
                if (indices[i] != i) return false;
            return true;
        case MeshLayout::CircleFan:
            if (lines || indices.size() != kFanIndices) return false;
            for (uint32_t t = 0; t < kSegments; ++t)
                if (indices[3 * t] != 0 || indices[3 * t + 1] != t + 1 || indices[3 * t + 2] != t + 2) return false;
            return true;
    }
    return false;
}

bool KeepsSegment(uint32_t startVertex, int step) {
    return (startVertex / 2 % kSegments) % static_cast<uint32_t>(std::max(step, 1)) == 0;
}

std::vector<uint32_t> FanPolygon(int step) {
    step = std::max(step, 1);
    const int corners = (kSegments + step - 1) / step;
    std::vector<uint32_t> indices;
    if (corners < 3) return indices;
    indices.reserve(3 * static_cast<std::size_t>(corners - 2));
    // Corner j is sample j x step; corner `corners` is corner 0 again.
    const auto vertex = [&](int corner) { return static_cast<uint32_t>(1 + (corner % corners) * step); };
    const auto triangle = [&](int a, int b, int c) {
        indices.insert(indices.end(), {vertex(a), vertex(b), vertex(c)});
    };
    // The largest triangle first, then each arc between two of its corners
    // cut at its middle corner, down to single chords.
    const std::function<void(int, int)> split = [&](int from, int to) {
        if (to - from < 2) return;
        const int middle = (from + to) / 2;
        triangle(from, middle, to);
        split(from, middle);
        split(middle, to);
    };
    const int third = corners / 3, twoThirds = 2 * corners / 3;
    triangle(0, third, twoThirds);
    split(0, third);
    split(third, twoThirds);
    split(twoThirds, corners);
    return indices;
}

std::vector<uint32_t> BandTriangles(int outerLoop, int innerLoop, int step) {
    step = std::max(step, 1);
    const auto startOf = [](int loop, int segment) {
        return static_cast<uint32_t>(loop * kVerticesPerLoop + 2 * (segment % kSegments));
    };
    std::vector<uint32_t> indices;
    indices.reserve(6 * static_cast<std::size_t>((kSegments + step - 1) / step));
    for (int first = 0; first < kSegments; first += step) {
        const int last = std::min(first + step, kSegments);
        const uint32_t outerA = startOf(outerLoop, first), outerB = startOf(outerLoop, last);
        const uint32_t innerA = startOf(innerLoop, first), innerB = startOf(innerLoop, last);
        indices.insert(indices.end(), {outerA, innerA, outerB, innerA, innerB, outerB});
    }
    return indices;
}

}  // namespace CircleDetail
}  // namespace Platform
