// The circle's level of detail: which step a radius gets, and what a fan of
// the unit circle becomes at a step.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/render/CircleDetail.h"

using namespace Platform;

namespace {

constexpr double kPi = 3.14159265358979323846;

// How far a chord over `step` samples lies inside a circle of `radius`.
double SagittaOf(double radius, int step) { return radius * (1 - std::cos(kPi * step / CircleDetail::kSegments)); }

// Twice the area of the triangle of samples a, b, c on the unit circle,
// positive when they run clockwise, as the samples do.
double DoubleArea(int a, int b, int c) {
    // Sample k lies at angle 2 pi k / kSegments from the top, with sine as x and cosine as y.
    // Sample 0 is therefore (0, 1), and a growing k runs clockwise.
    const auto x = [](int k) { return std::sin(2 * kPi * k / CircleDetail::kSegments); };
    const auto y = [](int k) { return std::cos(2 * kPi * k / CircleDetail::kSegments); };
    // This is the usual cross product with its operands exchanged, which makes clockwise positive.
    // Samples 0, 85 and 170 give 0.866 * 1.5 + 0.866 * 1.5 = 2.598, twice the 1.299 of the
    // inscribed equilateral triangle.
    return (x(c) - x(a)) * (y(b) - y(a)) - (x(b) - x(a)) * (y(c) - y(a));
}

}  // namespace

// The step is checked from both sides: its own chords must fit the sagitta, and those of the next
// step must not. A radius of 300 at step 5, for instance, has a sagitta of about 0.57, which fits
// 0.9 but not 0.4.
TEST(CircleDetail, EachRadiusGetsTheCoarsestStepWhoseChordsStayWithinTheSagitta) {
    for (const float sagitta : {0.4f, 0.9f}) {
        for (const float radius : {1.0f, 4.0f, 20.0f, 123.0f, 300.0f, 400.0f, 530.0f, 1150.0f, 5000.0f, 1e7f}) {
            SCOPED_TRACE("radius " + std::to_string(radius) + ", sagitta " + std::to_string(sagitta));
            const int step = CircleDetail::SampleStep(radius, sagitta);
            ASSERT_GE(step, 1);
            ASSERT_LE(step, CircleDetail::kWidestStep);
            // Step 1 is the finest there is, so it is returned even where its chords miss the
            // sagitta: at radius 1e7 they lie about 759 inside the circle.
            if (step > 1) {
                EXPECT_LE(SagittaOf(radius, step), sagitta * 1.0001);
            }
            // At the widest step there is no coarser one to compare with.
            if (step < CircleDetail::kWidestStep) {
                EXPECT_GT(SagittaOf(radius, step + 1), sagitta * 0.9999);
            }
            EXPECT_EQ(CircleDetail::SampleStep(-radius, sagitta), step) << "a negative size is as large";
        }
    }
    EXPECT_EQ(CircleDetail::SampleStep(0, 0.9f), CircleDetail::kWidestStep);
    EXPECT_EQ(CircleDetail::SampleStep(1e7f, 0.9f), 1);
    // The turn holds the sine first and then the cosine of the angle that five samples span.
    const auto turn = CircleDetail::TurnOfStep(5);
    EXPECT_NEAR(turn[0], std::sin(2 * kPi * 5 / 255), 1e-6);
    EXPECT_NEAR(turn[1], std::cos(2 * kPi * 5 / 255), 1e-6);
}

TEST(CircleDetail, AFansKeptPolygonIsCutIntoTrianglesThatCoverItOnce) {
    // 1, 3, 51 and 85 divide the 255 segments. 2, 4, 7 and 84 do not, so their last chord is
    // shorter than the others.
    for (const int step : {1, 2, 3, 4, 7, 51, 84, 85}) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::vector<uint32_t> indices = CircleDetail::FanPolygon(step);
        // Division rounded up: step 84 keeps samples 0, 84, 168 and 252, so (255 + 83) / 84 = 4
        // corners, while step 85 keeps 3.
        const int corners = (CircleDetail::kSegments + step - 1) / step;
        ASSERT_EQ(indices.size(), 3u * (corners - 2));
        std::set<uint32_t> used;
        double area = 0, largest = 0;
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            for (std::size_t i = t; i < t + 3; ++i) {
                // This must come before the check below, because 0 - 1 wraps to 4294967295, which
                // is divisible by 3, 51 and 85 and would pass there.
                ASSERT_GE(indices[i], 1u) << "the centre is not a corner";
                ASSERT_EQ((indices[i] - 1) % step, 0u) << "only kept samples are corners";
                used.insert(indices[i]);
            }
            const double triangle = DoubleArea(indices[t] - 1, indices[t + 1] - 1, indices[t + 2] - 1);
            EXPECT_GT(triangle, 0) << "every triangle turns the same way, so none overlaps another";
            area += triangle / 2;
            largest = std::max(largest, triangle / 2);
        }
        EXPECT_EQ(used.size(), static_cast<std::size_t>(corners));
        // The polygon's area, from the centre: a triangle per chord, the last one shorter.
        double polygon = 0;
        // Two radii at an angle enclose an area of sin(angle) / 2. At step 84 the last pass starts
        // at sample 252, and min cuts it to 3 samples.
        for (int k = 0; k < CircleDetail::kSegments; k += step)
            polygon += std::sin(2 * kPi * (std::min(k + step, CircleDetail::kSegments) - k) / 255) / 2;
        // Equal areas, together with the common turning direction above, show that the triangles
        // leave no gap and cover nothing twice.
        EXPECT_NEAR(area, polygon, 1e-9);
        // No triangle in the circle exceeds 1.299, which is about 41% of the nearly full disc at
        // step 1, so 0.4 demands one close to the largest possible.
        EXPECT_GT(largest, 0.4 * polygon) << "most of the area lies in one large triangle";
    }
}

TEST(CircleDetail, ACircleLayoutFitsOnlyItsOwnIndices) {
    // Two loops of 255 segments, with two indices per segment: 1020 in total.
    std::vector<uint32_t> loops(2 * 2 * CircleDetail::kSegments);
    for (uint32_t i = 0; i < loops.size(); ++i) loops[i] = i;
    std::vector<uint32_t> shuffled = loops;
    // Indices 4 and 5 are the two ends of segment 2. The line between them stays the same, yet the
    // layout must be refused, since it demands the exact order.
    std::swap(shuffled[4], shuffled[5]);
    std::vector<uint32_t> shortLoops(loops.begin(), loops.end() - 2);
    std::vector<uint32_t> fan;
    // The last triangle is {0, 255, 256}: the fan ends on a vertex of its own instead of returning
    // to vertex 1.
    for (uint32_t t = 1; t <= CircleDetail::kSegments; ++t) fan.insert(fan.end(), {0, t, t + 1});
    std::vector<uint32_t> brokenFan = fan;
    brokenFan[3 * 7] = 2;
    const std::vector<uint32_t> oneTriangle{0, 1, 2};
    struct Case {
        const char* what;
        MeshLayout layout;
        // Held by reference, so a case must name a vector that outlives the table, as the locals
        // above do.
        const std::vector<uint32_t>& indices;
        bool lines;
        bool fits;
    };
    const Case cases[] = {
        {"loops", MeshLayout::CircleLoops, loops, true, true},
        {"loops as triangles", MeshLayout::CircleLoops, loops, false, false},
        {"two indices swapped", MeshLayout::CircleLoops, shuffled, true, false},
        {"a loop cut short", MeshLayout::CircleLoops, shortLoops, true, false},
        {"the fan", MeshLayout::CircleFan, fan, false, true},
        {"the fan as lines", MeshLayout::CircleFan, fan, true, false},
        {"a fan with a wrong corner", MeshLayout::CircleFan, brokenFan, false, false},
        {"one triangle as a fan", MeshLayout::CircleFan, oneTriangle, false, false},
        {"loops declared as a fan", MeshLayout::CircleFan, loops, false, false},
        {"anything plain", MeshLayout::Plain, brokenFan, false, true},
    };
    for (const Case& c : cases) EXPECT_EQ(CircleDetail::Fits(c.layout, c.indices, c.lines), c.fits) << c.what;

    // Segment k of every loop starts at vertex 2k of it.
    EXPECT_TRUE(CircleDetail::KeepsSegment(0, 4));
    // Segment 252 is a multiple of 4 and 254 is not. In the second loop, vertex 2 * 263 is segment
    // 263 - 255 = 8, which is kept, although 263 itself is no multiple of 4.
    EXPECT_TRUE(CircleDetail::KeepsSegment(2 * 252, 4));
    EXPECT_FALSE(CircleDetail::KeepsSegment(2 * 254, 4));
    EXPECT_TRUE(CircleDetail::KeepsSegment(2 * (255 + 8), 4)) << "the second loop counts from its own start";
}
