// The web page's first view as it is seen, and the tap that leaves it for the intro.
#include <gtest/gtest.h>

#include "platform/core/Capture.h"
#include "screens/Registration.h"
#include "support/TestSupport.h"

namespace Calculator {
namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kFrame = 1.0f / 60;

TEST(TapToStart, ShowsTheIntrosDiscAndPromptUntilATapStartsTheIntro) {
    static const bool registered = (RegisterScreenTypes(), true);
    (void)registered;
    Platform::Session& session = TestSupport::HeadlessSession(kWidth, kHeight);
    ASSERT_TRUE(session.LoadScene("Start Scene"));
    Platform::Capture::SetEnabled(true);
    session.Step(kFrame);
    session.Step(kFrame);
    Platform::Capture::SetEnabled(false);

    std::vector<std::string> labels;
    for (const Platform::DrawRecord& draw : Platform::Capture::LastFrame())
        if (draw.kind == Platform::DrawKind::GuiLabel) labels.push_back(draw.text);
    EXPECT_EQ(labels, std::vector<std::string>{"tap to start"});

    const std::vector<uint8_t> pixels = session.ReadPixels();
    const auto at = [&](float x, float y) {
        return TestSupport::PixelAt(pixels, kWidth, int(x * kWidth), int(y * kHeight));
    };
    EXPECT_TRUE(TestSupport::Near(at(0.05f, 0.5f), {255, 255, 255, 255}, 2)) << "white background";
    EXPECT_TRUE(TestSupport::Near(at(0.5f, 0.45f), {255, 0, 0, 255}, 2)) << "the red disc where the intro shows it";
    // The prompt's red letters, centred under the disc.
    const TestSupport::InkBox prompt =
        TestSupport::FindInk(pixels, kWidth, kHeight, {255, 255, 255, 255}, 60, {0, 0, float(kWidth), 0.7f * kHeight});
    EXPECT_GT(prompt.count, 200);
    EXPECT_NEAR(prompt.CentreX(), kWidth / 2.0f, 4);
    EXPECT_NEAR(prompt.CentreY(), (1160 + 60) / 1500.0f * kHeight, 12);

    session.QueueEvent(Platform::EventType::MouseDown, {10, 10});
    session.QueueEvent(Platform::EventType::MouseUp, {10, 10});
    session.Step(kFrame);
    EXPECT_EQ(session.SceneName(), "Intro Scene");
    // The shared session must not go on playing the intro's music into later tests.
    session.LoadScene("Game Scene");
}

}  // namespace
}  // namespace Calculator
