// The screen changing size while the app runs, as a browser's drawing buffer
// does: from the next frame on the screens draw the picture a run started at
// the new size draws, their state (the display, a held key, the intro's
// clock) going on as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Session.h"
#include "screens/Registration.h"
#include "support/TestSupport.h"

namespace Calculator {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kComparedFrames = 3;

struct Size {
    int width, height;
};
// The calculator's key positions below are in the pixels of this size.
constexpr Size kPhone{1080, 1920};

struct FrameEvent {
    int frame;
    Platform::EventType type;
    Platform::Vec2 position;  // in kPhone pixels
};

Platform::Vec2 Scaled(Platform::Vec2 position, Size to) {
    return {position.x * static_cast<float>(to.width) / kPhone.width,
            position.y * static_cast<float>(to.height) / kPhone.height};
}

// Runs `scene` at `start`, turning to `after` at the start of `resizeAtFrame`;
// gives the frames from there on.
std::vector<std::vector<uint8_t>> Run(Size start, Size after, const std::string& scene,
                                      const std::vector<FrameEvent>& events, int resizeAtFrame) {
    static const bool registered = (RegisterScreenTypes(), true);
    (void)registered;
    Platform::Session& session = TestSupport::HeadlessSession(start.width, start.height);
    EXPECT_TRUE(session.LoadScene(scene));
    std::vector<std::vector<uint8_t>> kept;
    for (int frame = 0; frame < resizeAtFrame + kComparedFrames; ++frame) {
        if (frame == resizeAtFrame) {
            std::string error;
            EXPECT_TRUE(session.Resize(after.width, after.height, error)) << error;
        }
        const Size now = frame < resizeAtFrame ? start : after;
        for (const FrameEvent& event : events)
            if (event.frame == frame) session.QueueEvent(event.type, Scaled(event.position, now));
        session.Step(kFrame);
        if (frame >= resizeAtFrame) kept.push_back(session.ReadPixels());
    }
    return kept;
}

void ExpectPictureOfRunAtNewSize(Size start, Size after, const std::string& scene,
                                 const std::vector<FrameEvent>& events, int resizeAtFrame) {
    const auto resized = Run(start, after, scene, events, resizeAtFrame);
    const auto native = Run(after, after, scene, events, resizeAtFrame);
    ASSERT_EQ(resized.size(), native.size());
    const std::size_t bytes = static_cast<std::size_t>(after.width) * after.height * 4;
    for (std::size_t i = 0; i < resized.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(resizeAtFrame + static_cast<int>(i)));
        ASSERT_EQ(resized[i].size(), bytes);
        ASSERT_EQ(native[i].size(), bytes);
        long different = 0;
        for (std::size_t at = 0; at < bytes; ++at) different += resized[i][at] != native[i][at];
        EXPECT_EQ(different, 0) << "bytes unlike a run started at " << after.width << "x" << after.height;
    }
    // A picture, not a black screen that both runs share.
    const auto ink = TestSupport::FindInk(resized.back(), after.width, after.height, {0, 0, 0, 255}, 8);
    EXPECT_GT(ink.count, after.width * after.height / 2);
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
