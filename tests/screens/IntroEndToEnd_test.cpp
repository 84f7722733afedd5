// The shipped intro scene with its real music, run headless at 60 frames a
// second: the disc follows the beats, rings are shed on beats, and the scene
// changes to the calculator after the music (or a tap) and a one-second fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Capture.h"
#include "platform/render/Renderer.h"
#include "screens/INTRO.h"
#include "screens/Registration.h"
#include "support/TestSupport.h"

namespace Calculator {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kGiveUpSeconds = 40;

struct Timeline {
    std::vector<float> radius;  // the disc's radius at each repaint
    std::vector<int> rings;     // rings drawn at each repaint
    double sceneChangeSeconds = -1;
    float musicSeconds = 0;
};

// Runs the intro until the scene changes. The GPU work is switched off: the
// capture still records every draw with its values, which is all this needs.
Timeline RunIntro(double tapAtSeconds = -1) {
    static const bool registered = (RegisterScreenTypes(), true);
    (void)registered;
    Platform::Session& session = TestSupport::HeadlessSession(kWidth, kHeight);
    Timeline timeline;
    EXPECT_TRUE(session.LoadScene("Intro Scene"));
    auto* intro = dynamic_cast<INTRO*>(session.FindObject("INTRO"));
    if (intro == nullptr || intro->GetAudioSource() == nullptr) {
        ADD_FAILURE() << "the intro scene has no INTRO with music";
        return timeline;
    }
    timeline.musicSeconds = intro->GetAudioSource()->clip.LengthSeconds();
    const Platform::Vec2 arrowCentre{(intro->ArrowRectangle.x + intro->ArrowRectangle.width / 2) * kWidth / 1000,
                                     (intro->ArrowRectangle.y + intro->ArrowRectangle.height / 2) * kHeight / 1500};

    Platform::Capture::SetEnabled(true);
    Platform::Render::SetSubmission(false);
    bool tapped = false;
    for (int frame = 0; frame * kFrame < kGiveUpSeconds; ++frame) {
        const double now = frame * static_cast<double>(kFrame);
        if (tapAtSeconds >= 0 && !tapped && now >= tapAtSeconds) {
            session.QueueEvent(Platform::EventType::MouseDown, arrowCentre);
            session.QueueEvent(Platform::EventType::MouseUp, arrowCentre);
            tapped = true;
        }
        session.Step(kFrame);
        if (session.SceneName() != "Intro Scene") {
            timeline.sceneChangeSeconds = now + kFrame;
            break;
        }
        int rings = 0;
        for (const Platform::DrawRecord& draw : Platform::Capture::LastFrame()) {
            if (draw.shaderPath == "Gfx/Shader/CircleFillShader")
                timeline.radius.push_back(draw.Property("Size")->value[0]);
            if (draw.shaderPath == "Gfx/Shader/CircleBarShader") ++rings;
        }
        timeline.rings.push_back(rings);
    }
    Platform::Render::SetSubmission(true);
    Platform::Capture::SetEnabled(false);
    return timeline;
}

TEST(IntroEndToEnd, TheDiscPulsesOnTheBeatsAndTheSceneChangesAfterTheMusic) {
    const Timeline run = RunIntro();
    ASSERT_GT(run.musicSeconds, 8.0f);
    ASSERT_GT(run.sceneChangeSeconds, 0) << "the intro never left";
    EXPECT_NEAR(run.sceneChangeSeconds, run.musicSeconds + 1.0, 0.15);

    ASSERT_FALSE(run.radius.empty());
    float largest = 0;
    int peaks = 0;
    for (size_t i = 1; i + 1 < run.radius.size(); ++i) {
        largest = std::max(largest, run.radius[i]);
        if (run.radius[i] > 0.18f && run.radius[i] >= run.radius[i - 1] && run.radius[i] > run.radius[i + 1]) ++peaks;
    }
    EXPECT_GE(largest, 0.2f);
    EXPECT_LE(largest, 0.36f);
    // Between beats the disc comes back to rest.
    EXPECT_LT(*std::min_element(run.radius.begin(), run.radius.end()), 0.13f);

    // One ring per beat: the ring count grows by one at each loud peak.
    const int rings = run.rings.back();
    EXPECT_GE(rings, 8) << "a beat every half second or so";
    EXPECT_NEAR(rings, peaks, 2);
}

TEST(IntroEndToEnd, ATapOnTheArrowAtTwoSecondsChangesSceneAtAboutThree) {
    const Timeline run = RunIntro(2.0);
    ASSERT_GT(run.sceneChangeSeconds, 0);
    EXPECT_NEAR(run.sceneChangeSeconds, 3.0, 0.1);
}

}  // namespace
}  // namespace Calculator
