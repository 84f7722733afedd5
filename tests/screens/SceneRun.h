#pragma once
// A scene run in the shared headless session frame by frame, with pointer
// events at given frames and something done to the session before one of
// them (a lost context, a new size), and two runs compared byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/Session.h"
#include "screens/Registration.h"
#include "support/TestSupport.h"

namespace Calculator {
namespace SceneRun {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kComparedFrames = 3;

struct Size {
    int width, height;
};
// The calculator's key positions are given in the pixels of this size.
constexpr Size kPhone{1080, 1920};

struct FrameEvent {
    int frame;
    Platform::EventType type;
    Platform::Vec2 position;  // in kPhone pixels
};

using Frames = std::vector<std::vector<uint8_t>>;
// Done to the session at the start of a frame, before its events.
using FrameHook = std::function<void(Platform::Session& session, int frame)>;

// Runs `scene` from its start at `size`; gives the frames from `firstKept` on.
// Each event lands where its kPhone position is on the screen at its frame.
inline Frames Run(Size size, const std::string& scene, const std::vector<FrameEvent>& events, int firstKept,
                  const FrameHook& atFrameStart) {
    static const bool registered = (RegisterScreenTypes(), true);
    (void)registered;
    Platform::Session& session = TestSupport::HeadlessSession(size.width, size.height);
    EXPECT_TRUE(session.LoadScene(scene));
    Frames kept;
    for (int frame = 0; frame < firstKept + kComparedFrames; ++frame) {
        atFrameStart(session, frame);
        const float scaleX = static_cast<float>(session.Width()) / kPhone.width;
        const float scaleY = static_cast<float>(session.Height()) / kPhone.height;
        for (const FrameEvent& event : events)
            if (event.frame == frame)
                session.QueueEvent(event.type, {event.position.x * scaleX, event.position.y * scaleY});
        session.Step(kFrame);
        if (frame >= firstKept) kept.push_back(session.ReadPixels());
    }
    return kept;
}

// Every byte of `actual` as in `expected` (frames of `size`, the first of them
// frame `firstFrame`), and a picture, not a black screen that both runs share.
inline void ExpectSameFrames(const Frames& actual, const Frames& expected, Size size, int firstFrame,
                             const std::string& unlike) {
    ASSERT_EQ(actual.size(), expected.size());
    const std::size_t bytes = static_cast<std::size_t>(size.width) * size.height * 4;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(firstFrame + static_cast<int>(i)));
        ASSERT_EQ(actual[i].size(), bytes);
        ASSERT_EQ(expected[i].size(), bytes);
        long different = 0;
        for (std::size_t at = 0; at < bytes; ++at) different += actual[i][at] != expected[i][at];
        EXPECT_EQ(different, 0) << "bytes unlike " << unlike;
    }
    ASSERT_FALSE(actual.empty());
    const auto ink = TestSupport::FindInk(actual.back(), size.width, size.height, {0, 0, 0, 255}, 8);
    EXPECT_GT(ink.count, size.width * size.height / 2);
}

}  // namespace SceneRun
}  // namespace Calculator
