// The frame loop that the desktop and the web call once per frame on a wall
// clock: frame times, the stall cap, the run's end and scripted events.
#include <algorithm>

#include <gtest/gtest.h>

#include "RuntimeProbe.h"
#include "platform/core/Screen.h"
#include "platform/runtime/FrameLoop.h"
#include "support/TestSupport.h"

using namespace Platform;
using RuntimeTest::Probe;

namespace {

class WallClockLoop : public RuntimeTest::FirstSceneTest {};

TEST_F(WallClockLoop, FramesLastSinceThePreviousOneWithStallsCapped) {
    FrameLoop loop(session, {});
    struct Case {
        double now;       // the clock, from an arbitrary origin
        float frameTime;  // what the frame is given
    };
    const Case cases[] = {
        {1000.0, 1.0f / 60},                                                        // the first frame: one 60th
        {1000.020, 0.020f},  {1000.070, 0.050f}, {1003.0, kMaxWallClockFrameTime},  // a stall of almost 3 s
        {1003.0, 0.0f},                                                             // the same instant again
        {1002.5, 0.0f},  // a clock that steps back gives no negative time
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
    const std::vector<ScriptedEvent> script = {{0.0, EventType::MouseDown, {1, 2}}, {0.03, EventType::MouseUp, {3, 4}}};
    FrameLoop loop(session, script);
    const auto eventsIn = [&](double now) {
        Probe::Calls().clear();
        loop.Tick(now);
        std::vector<std::string> events;
        for (const std::string& call : Probe::Calls())
            if (call.rfind("A:Down(", 0) == 0 || call.rfind("A:Up(", 0) == 0)
                events.push_back(call.substr(0, call.find('@')));
        return events;
    };
    EXPECT_EQ(eventsIn(5.0), std::vector<std::string>{"A:Down(1,2)"});
    EXPECT_EQ(eventsIn(5.02), std::vector<std::string>{});
    EXPECT_EQ(eventsIn(5.04), std::vector<std::string>{"A:Up(3,4)"});
}

// A hidden page: the pause is left out of the frames' time and of the
// script's, so both go on where they were.
TEST_F(WallClockLoop, APauseIsLeftOutOfFrameAndScriptTime) {
    const std::vector<ScriptedEvent> script = {{0.05, EventType::MouseUp, {3, 4}}};
    FrameLoop loop(session, script);
    ASSERT_TRUE(loop.Tick(100.0));
    ASSERT_TRUE(loop.Tick(100.02));
    loop.SkipPause(130.0);
    Probe::Calls().clear();
    ASSERT_TRUE(loop.Tick(130.0));
    EXPECT_NEAR(Time::DeltaTime(), 1.0f / 60, 1e-6);
    EXPECT_EQ(std::count(Probe::Calls().begin(), Probe::Calls().end(), "A:Layout"), 1);
    for (const std::string& call : Probe::Calls()) EXPECT_EQ(call.rfind("A:Up(", 0), std::string::npos) << call;
    ASSERT_TRUE(loop.Tick(130.02));  // 0.02 + 1/60 + 0.02 s of loop time: the event is due
    EXPECT_NE(std::find_if(Probe::Calls().begin(), Probe::Calls().end(),
                           [](const std::string& call) { return call.rfind("A:Up(3,4)", 0) == 0; }),
              Probe::Calls().end());
}

}  // namespace
