// The frame loop that the desktop and the web call once per frame on a wall
// clock: frame times, the stall cap, the run's end and scripted events.
#include <gtest/gtest.h>

#include "RuntimeProbe.h"
#include "platform/core/Screen.h"
#include "platform/runtime/FrameLoop.h"
#include "support/TestSupport.h"

using namespace Platform;
using RuntimeTest::FixtureAssets;
using RuntimeTest::Probe;

namespace {

class WallClockLoop : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::Register();
        ASSERT_TRUE(session.LoadScene("First Scene"));
        Probe::Calls().clear();
    }

    FixtureAssets assets;
    Session& session = TestSupport::HeadlessSession();
};

TEST_F(WallClockLoop, FramesLastSinceThePreviousOneWithStallsCapped) {
    FrameLoop loop(session, {});
    struct Case {
        double now;        // the clock, from an arbitrary origin
        float frameTime;   // what the frame is given
    };
    const Case cases[] = {
        {1000.0, 1.0f / 60},             // the first frame: one 60th
        {1000.020, 0.020f},
        {1000.070, 0.050f},
        {1003.0, kMaxWallClockFrameTime},  // a stall of almost 3 s
        {1003.0, 0.0f},                  // the same instant again
        {1002.5, 0.0f},                  // a clock that steps back gives no negative time
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(loop.Tick(c.now));
        EXPECT_NEAR(Time::DeltaTime(), c.frameTime, 1e-6) << "at " << c.now;
    }
}

TEST_F(WallClockLoop, EndsWhenItsSecondsAreOverWithoutAnotherFrame) {
    FrameLoop loop(session, {}, 0.5);
    ASSERT_TRUE(loop.Tick(10.0));
    ASSERT_TRUE(loop.Tick(10.49));
    const long frames = Time::FrameCount();
    EXPECT_FALSE(loop.Tick(10.5));
    EXPECT_EQ(Time::FrameCount(), frames);
}

TEST_F(WallClockLoop, ScriptedEventsReachTheFirstFrameAtOrAfterTheirTime) {
    const std::vector<ScriptedEvent> script = {{0.0, EventType::MouseDown, {1, 2}},
                                               {0.03, EventType::MouseUp, {3, 4}}};
    FrameLoop loop(session, script);
    const auto eventsIn = [&](double now) {
        Probe::Calls().clear();
        loop.Tick(now);
        std::vector<std::string> events;
        for (const std::string& call : Probe::Calls())
            if (call.rfind("A:Down(", 0) == 0 || call.rfind("A:Up(", 0) == 0) events.push_back(call.substr(0, call.find('@')));
        return events;
    };
    EXPECT_EQ(eventsIn(5.0), std::vector<std::string>{"A:Down(1,2)"});
    EXPECT_EQ(eventsIn(5.02), std::vector<std::string>{});
    EXPECT_EQ(eventsIn(5.04), std::vector<std::string>{"A:Up(3,4)"});
}

}  // namespace
