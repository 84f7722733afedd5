// The gallery screen as it is seen: every draw reaches the GPU and each group
// shows its colours where it was placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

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
    // How far apart two colours look: their largest channel difference.
    auto apart = [](TestSupport::Rgba a, TestSupport::Rgba b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    };
    constexpr int kClearlyApart = 40;

    // One dark background wherever nothing is drawn: the corners, and the gap
    // between the sun's rings and the discs' ring.
    const TestSupport::Rgba background = at(-0.5, 0.95);
    EXPECT_LT(std::max({background.r, background.g, background.b}), 60) << "a dark background";
    for (const auto& [x, y] : {std::pair{-0.55, -0.99}, {0.55, 0.99}, {0.55, -0.99}, {0.0, 0.29}})
        EXPECT_LE(apart(at(x, y), background), 2) << x << ", " << y;

    // Every group shows where it was placed.
    const struct {
        const char* what;
        double x, y;
    } groups[] = {{"the sun", 0, 0.62},      {"a rounded badge", 0.45, 0.82},     {"the star", 0, -0.63},
                  {"the pie", 0.489, 0.061}, {"the gauge's level", -0.42, 0.155}, {"the trio's middle", 0, 0}};
    for (const auto& group : groups) EXPECT_GT(apart(at(group.x, group.y), background), kClearlyApart) << group.what;

    const TestSupport::Rgba sun = at(0, 0.62);
    EXPECT_TRUE(sun.r > sun.g && sun.g > sun.b) << "the sun is warm";
    // Each translucent disc shows its own colour where it lies alone, and where
    // all three overlap each adds its own.
    const TestSupport::Rgba red = at(0, 0.19), green = at(0.16, -0.09), blue = at(-0.16, -0.09), all = at(0, 0);
    EXPECT_TRUE(red.r > red.g && red.r > red.b) << "red disc";
    EXPECT_TRUE(green.g > green.r && green.g > green.b) << "green disc";
    EXPECT_TRUE(blue.b > blue.r && blue.b > blue.g) << "blue disc";
    EXPECT_GT(all.r, 60);
    EXPECT_GT(all.g, 60);
    EXPECT_GT(all.b, 60);
    // A filled rectangle stands out on the card; the card, a shade lighter,
    // from the background.
    EXPECT_GT(apart(at(-0.45, -0.43), at(-0.45, -0.53)), kClearlyApart) << "a filled rectangle on the card";
    EXPECT_GT(apart(at(-0.45, -0.53), background), 16) << "the card";
    // The star's centre is the brightest of its gradient.
    const TestSupport::Rgba starCentre = at(0, -0.63), starArm = at(0, -0.55);
    EXPECT_GT(starCentre.r + starCentre.g + starCentre.b, starArm.r + starArm.g + starArm.b)
        << "the star's light centre";
    // The pie's three slices and the gauge's level and rest tell apart.
    const TestSupport::Rgba slices[] = {at(0.489, 0.061), at(0.39, -0.03), at(0.37, 0.12)};
    EXPECT_GT(apart(slices[0], slices[1]), kClearlyApart);
    EXPECT_GT(apart(slices[1], slices[2]), kClearlyApart);
    EXPECT_GT(apart(slices[0], slices[2]), kClearlyApart);
    EXPECT_GT(apart(at(-0.42, 0.155), at(-0.325, -0.005)), kClearlyApart) << "the gauge's level and rest";
    for (const char* shader : {"Gfx/Shader/LineShader", "Gfx/Shader/CircleSliceShader", "Gfx/Shader/GfxShader",
                               "Gfx/Shader/RotatorShader"}) {
        EXPECT_TRUE(std::any_of(draws.begin(), draws.end(), [&](const Platform::DrawRecord& draw) {
            return draw.shaderPath == shader;
        })) << shader;
    }
}

}  // namespace
}  // namespace Calculator
