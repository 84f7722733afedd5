// The screen changing size while the app runs, as a browser's drawing buffer
// does: from the next frame on the screens draw the picture a run started at
// the new size draws, their state (the display, a held key, the intro's
// clock) going on as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneRun.h"

namespace Calculator {
namespace {

using SceneRun::FrameEvent;
using SceneRun::kFrame;
using SceneRun::kPhone;
using SceneRun::Size;

// Runs `scene` at `start`, turning to `after` at the start of `resizeAtFrame`,
// and a run started at `after`: the frames from the change on are the same.
void ExpectPictureOfRunAtNewSize(Size start, Size after, const std::string& scene,
                                 const std::vector<FrameEvent>& events, int resizeAtFrame) {
    const auto resizeAt = [&](Platform::Session& session, int frame) {
        if (frame != resizeAtFrame) return;
        std::string error;
        EXPECT_TRUE(session.Resize(after.width, after.height, error)) << error;
    };
    const auto resized = SceneRun::Run(start, scene, events, resizeAtFrame, resizeAt);
    const auto native = SceneRun::Run(after, scene, events, resizeAtFrame, resizeAt);
    SceneRun::ExpectSameFrames(resized, native, after, resizeAtFrame,
                               "a run started at " + std::to_string(after.width) + "x" + std::to_string(after.height));
}

TEST(ScreenResize, TheCalculatorKeepsItsDisplayAndHeldKeyAtASmallerAndALargerBuffer) {
    using Platform::EventType;
    // "1" tapped, then "2" pressed and still held across the change.
    const Platform::Vec2 one{157.7f, 1501.4f};
    const Platform::Vec2 two{412.6f, 1501.4f};
    const std::vector<FrameEvent> entry = {{2, EventType::MouseDown, one},
                                           {4, EventType::MouseUp, one},
                                           {6, EventType::MouseDown, two},
                                           {10, EventType::MouseUp, two}};
    // Half the phone's pixels (the slowest step) and a 412 x 2.625 phone's.
    for (const Size after : {Size{540, 960}, Size{1082, 1924}}) {
        SCOPED_TRACE(std::to_string(after.width) + "x" + std::to_string(after.height));
        ExpectPictureOfRunAtNewSize(kPhone, after, "Game Scene", entry, 8);
    }
}

TEST(ScreenResize, TheTapToStartPromptAndTheIntroMidRunDrawAsAtTheirNewSize) {
    ExpectPictureOfRunAtNewSize(kPhone, {540, 960}, "Start Scene", {}, 20);
    ExpectPictureOfRunAtNewSize({540, 960}, kPhone, "Intro Scene", {}, 90);
}

TEST(ScreenResize, ASizeTheGlCannotMakeIsRefusedAndTheOldOneKept) {
    Platform::Session& session = TestSupport::HeadlessSession(540, 960);
    for (const Size bad : {Size{0, 960}, Size{540, -1}, Size{1 << 20, 960}}) {
        std::string error;
        EXPECT_FALSE(session.Resize(bad.width, bad.height, error));
        EXPECT_NE(error.find(std::to_string(bad.width) + "x" + std::to_string(bad.height)), std::string::npos) << error;
    }
    EXPECT_EQ(session.Width(), 540);
    EXPECT_EQ(session.Height(), 960);
    session.Step(kFrame);
    EXPECT_EQ(session.ReadPixels().size(), 540u * 960u * 4u);
}

}  // namespace
}  // namespace Calculator
