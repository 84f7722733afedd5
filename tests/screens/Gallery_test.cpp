// The gallery screen as it is seen: every draw reaches the GPU and each group
// shows its colours where it was placed.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Capture.h"
#include "screens/GALLERY.h"
#include "support/TestSupport.h"

namespace Calculator {
namespace {

TEST(Gallery, RepaintDrawsTheWholeCompositionOverItsBackground) {
    constexpr int kWidth = 540, kHeight = 960;
    Platform::Session& session = TestSupport::HeadlessSession(kWidth, kHeight);
    GALLERY gallery;
    Platform::Capture::SetEnabled(true);
    session.RenderFrame([&] { gallery.OnGUI(); });
    Platform::Capture::SetEnabled(false);

    const std::vector<Platform::DrawRecord>& draws = Platform::Capture::LastFrame();
    ASSERT_GT(draws.size(), 20u);
    for (const Platform::DrawRecord& draw : draws) EXPECT_FALSE(draw.skipped) << draw.shaderPath;

    const std::vector<uint8_t> pixels = session.ReadPixels();
    auto at = [&](double x, double y) {  // drawing space to pixels
        return TestSupport::PixelAt(pixels, kWidth, static_cast<int>(kWidth / 2.0 + x * kHeight / 2.0),
                                    static_cast<int>(kHeight / 2.0 - y * kHeight / 2.0));
    };
    EXPECT_TRUE(TestSupport::Near(at(-0.5, 0.95), {15, 18, 28, 255}, 2)) << "background";
    EXPECT_TRUE(TestSupport::Near(at(0, 0.62), {255, 158, 41, 255}, 2)) << "the sun";
    // Where the three translucent discs overlap, each adds its own colour.
    const TestSupport::Rgba overlap = at(0, 0);
    EXPECT_GT(overlap.r, 60) << "red disc";
    EXPECT_GT(overlap.g, 60) << "green disc";
    EXPECT_GT(overlap.b, 60) << "blue disc";
    EXPECT_TRUE(TestSupport::Near(at(0.45f, 0.82f), {242, 89, 102, 255}, 2)) << "a rounded badge";
    EXPECT_TRUE(TestSupport::Near(at(-0.45f, -0.53f), {31, 36, 56, 255}, 2)) << "the card";
    EXPECT_TRUE(TestSupport::Near(at(-0.45f, -0.43f), {51, 191, 179, 255}, 2)) << "a filled rectangle on the card";
    EXPECT_GT(at(0, -0.63).r, 240) << "the star's light centre";
    EXPECT_GT(at(0, -0.63).g, 200) << "the star's light centre";
    EXPECT_TRUE(TestSupport::Near(at(0.489, 0.061), {242, 102, 77, 255}, 2)) << "the pie's first slice";
    EXPECT_GT(at(-0.42, 0.155).g, 180) << "the gauge's level";
    for (const char* shader : {"Gfx/Shader/LineShader", "Gfx/Shader/CircleSliceShader", "Gfx/Shader/GfxShader",
                               "Gfx/Shader/RotatorShader"}) {
        EXPECT_TRUE(std::any_of(draws.begin(), draws.end(),
                                [&](const Platform::DrawRecord& draw) { return draw.shaderPath == shader; }))
            << shader;
    }
}

}  // namespace
}  // namespace Calculator
