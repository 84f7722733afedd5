// Losing the GL context in the middle of a run, as a browser or a driver
// reset does: the screens keep their state and every GPU object is made
// again, so the frames after the loss are those of a run without one.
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

struct Screen {
    int width, height;
};
constexpr Screen kSmall{540, 960};
// The calculator's display rectangle is in the pixels of this size.
constexpr Screen kPhone{1080, 1920};

struct FrameEvent {
    int frame;
    Platform::EventType type;
    Platform::Vec2 position;  // screen pixels
};

// Runs `scene` from its start; at the start of frame `lossAtFrame` (if any)
// the context is lost and regained. Gives the frames from `firstKept` on.
std::vector<std::vector<uint8_t>> Run(Screen screen, const std::string& scene, const std::vector<FrameEvent>& events,
                                      int firstKept, int lossAtFrame) {
    static const bool registered = (RegisterScreenTypes(), true);
    (void)registered;
    Platform::Session& session = TestSupport::HeadlessSession(screen.width, screen.height);
    EXPECT_TRUE(session.LoadScene(scene));
    std::vector<std::vector<uint8_t>> kept;
    for (int frame = 0; frame < firstKept + kComparedFrames; ++frame) {
        for (const FrameEvent& event : events)
            if (event.frame == frame) session.QueueEvent(event.type, event.position);
        if (frame == lossAtFrame) session.LoseContext();
        session.Step(kFrame);
        if (frame >= firstKept) kept.push_back(session.ReadPixels());
    }
    return kept;
}

void ExpectSameFrames(Screen screen, const std::string& scene, const std::vector<FrameEvent>& events, int lossAtFrame) {
    const auto uninterrupted = Run(screen, scene, events, lossAtFrame, -1);
    const auto recovered = Run(screen, scene, events, lossAtFrame, lossAtFrame);
    ASSERT_EQ(recovered.size(), uninterrupted.size());
    for (std::size_t i = 0; i < recovered.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(lossAtFrame + static_cast<int>(i)));
        ASSERT_EQ(recovered[i].size(), uninterrupted[i].size());
        long different = 0;
        for (std::size_t at = 0; at < recovered[i].size(); ++at) different += recovered[i][at] != uninterrupted[i][at];
        EXPECT_EQ(different, 0) << "bytes unlike the run without a loss";
    }
    // The frames are pictures, not a black screen that two runs share.
    const auto ink = TestSupport::FindInk(recovered.back(), screen.width, screen.height, {0, 0, 0, 255}, 8);
    EXPECT_GT(ink.count, screen.width * screen.height / 2);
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
