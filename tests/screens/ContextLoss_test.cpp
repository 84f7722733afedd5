// Losing the GL context in the middle of a run, as a browser or a driver
// reset does: the screens keep their state and every GPU object is made
// again, so the frames after the loss are those of a run without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneRun.h"

namespace Calculator {
namespace {

using SceneRun::FrameEvent;
using SceneRun::kPhone;
using SceneRun::Size;

constexpr Size kSmall{540, 960};

// Runs `scene` with and without a lost context at the start of frame
// `lossAtFrame`; the frames from there on are the same.
void ExpectSameFrames(Size screen, const std::string& scene, const std::vector<FrameEvent>& events, int lossAtFrame) {
    const auto loseAt = [](int lossFrame) {
        return [lossFrame](Platform::Session& session, int frame) {
            if (frame == lossFrame) session.LoseContext();
        };
    };
    const auto uninterrupted = SceneRun::Run(screen, scene, events, lossAtFrame, loseAt(-1));
    const auto recovered = SceneRun::Run(screen, scene, events, lossAtFrame, loseAt(lossAtFrame));
    SceneRun::ExpectSameFrames(recovered, uninterrupted, screen, lossAtFrame, "the run without a loss");
}

TEST(ContextLoss, TheIntroMidRunGoesOnPixelForPixelWithItsRingsSunAndArrow) {
    // A second and a half in: faded in, the sun turning, rings shed.
    ExpectSameFrames(kSmall, "Intro Scene", {}, 90);
}

TEST(ContextLoss, TheCalculatorMidEntryKeepsItsDisplayAndHeldKeyPixelForPixel) {
    using Platform::EventType;
    // "1" tapped, then "2" pressed and still held across the loss.
    const Platform::Vec2 one{157.7f, 1501.4f};
    const Platform::Vec2 two{412.6f, 1501.4f};
    ExpectSameFrames(kPhone, "Game Scene",
                     {{2, EventType::MouseDown, one},
                      {4, EventType::MouseUp, one},
                      {6, EventType::MouseDown, two},
                      {10, EventType::MouseUp, two}},
                     8);
}

}  // namespace
}  // namespace Calculator
