// The browser's drawing buffer: its size on each phone, and its scale
// following the frame rate.
#include "platform/runtime/BufferScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

TEST(FitBuffer, TheSideThatFillsThePageIsInWholeDevicePixelsAndTheOtherKeepsTheAspect) {
    const struct {
        double cssWidth, cssHeight, ratio, scale;
        BufferSize expected;
    } cases[] = {
        {412, 915, 2.625, 1, {1082, 1924}},  // 1081.5 device pixels across
        {390, 844, 3, 1, {1170, 2080}},
        {360, 640, 2, 1, {720, 1280}},       // exactly 9:16
        {915, 412, 2.625, 1, {609, 1082}},   // sideways: as tall as the page
        {412, 915, 2.625, 0.5, {541, 962}},  // the slowest step
        {412, 915, 2.625, 0.875, {946, 1682}},
        {0, 915, 2.625, 1, {0, 0}},  // not laid out yet
        {412, 915, 0, 1, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cssWidth) + "x" + std::to_string(c.cssHeight) + " x" + std::to_string(c.ratio) +
                     " at " + std::to_string(c.scale));
        const BufferSize size = FitBuffer(c.cssWidth, c.cssHeight, c.ratio, c.scale, 1080, 1920);
        EXPECT_EQ(size.width, c.expected.width);
        EXPECT_EQ(size.height, c.expected.height);
    }
}

constexpr double kDisplay = 1.0 / 60;

// Feeds `seconds` of frames `interval` apart; gives the scale after each change.
std::vector<double> Feed(BufferScale& scale, double interval, double seconds) {
    std::vector<double> changes;
    for (double t = 0; t < seconds; t += interval)
        if (scale.Frame(interval)) changes.push_back(scale.Scale());
    return changes;
}

TEST(BufferScale, FramesThatKeepMissingLowerItStepByStepToHalfAndRoomRaisesItAgain) {
    BufferScale scale;
    EXPECT_TRUE(Feed(scale, kDisplay, 5).empty()) << "at the display's rate it stays whole";
    EXPECT_EQ(scale.Scale(), 1);
    EXPECT_EQ(Feed(scale, 2 * kDisplay, 20), (std::vector<double>{0.875, 0.75, 0.625, 0.5}));
    const std::vector<double> raised = Feed(scale, kDisplay, 20);
    EXPECT_EQ(raised, (std::vector<double>{0.625, 0.75, 0.875, 1}));
}

TEST(BufferScale, OneLateFrameOrAStallChangesNothing) {
    BufferScale scale;
    for (int frame = 0; frame < 600; ++frame)
        EXPECT_FALSE(scale.Frame(frame % 60 == 0 ? 3 * kDisplay : kDisplay)) << "frame " << frame;
    for (int stall = 0; stall < 100; ++stall) EXPECT_FALSE(scale.Frame(0.5));
    EXPECT_EQ(scale.Scale(), 1);
}

TEST(BufferScale, AFasterDisplayIsJudgedByTheRateItShowedAndAnInterruptionStartsTheCountAgain) {
    BufferScale scale;
    Feed(scale, 1.0 / 120, 2);
    // 60 fps misses a 120 Hz display.
    EXPECT_EQ(Feed(scale, kDisplay, 1.5), (std::vector<double>{0.875, 0.75, 0.625}));
    BufferScale interrupted;
    for (int frame = 0; frame < 29; ++frame) interrupted.Frame(3 * kDisplay);
    interrupted.Interrupt();
    for (int frame = 0; frame < 29; ++frame) EXPECT_FALSE(interrupted.Frame(kDisplay));
    EXPECT_FALSE(interrupted.Frame(kDisplay)) << "the slow frames before the interruption were forgotten";
}

// A scene's first frames are slow as it builds what it draws; the frames
// after them are judged as any others.
TEST(BufferScale, ANewScenesFirstFramesAreLeftOut) {
    constexpr double kBuilding = 0.15;  // slow, yet no stall
    BufferScale started, unwarned;
    Feed(started, kDisplay, 2);
    Feed(unwarned, kDisplay, 2);
    started.SceneStarted();
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_FALSE(started.Frame(kBuilding)) << "frame " << frame;
        unwarned.Frame(kBuilding);
    }
    EXPECT_EQ(started.Scale(), 1);
    EXPECT_LT(unwarned.Scale(), 1) << "the same frames, counted, lower it";
    EXPECT_EQ(Feed(started, 2 * kDisplay, 1.1), (std::vector<double>{0.875})) << "later frames count again";
}

TEST(BufferScale, ARaiseThatMissesAgainWaitsLongerBeforeTheNext) {
    // Frames miss at full scale and have room one step down.
    BufferScale scale;
    const auto frameAtItsScale = [&] { return scale.Frame(scale.Scale() > 0.9 ? 1.5 * kDisplay : kDisplay); };
    std::vector<int> raisedAfterFrames;
    int frames = 0;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        ++frames;
        if (frameAtItsScale() && scale.Scale() == 1) {
            raisedAfterFrames.push_back(frames);
            frames = 0;
        }
    }
    ASSERT_GE(raisedAfterFrames.size(), 3u);
    // Each wait at least as long as the last, up to a bound, and soon much longer than the first.
    for (std::size_t i = 1; i < raisedAfterFrames.size(); ++i)
        EXPECT_GE(raisedAfterFrames[i], raisedAfterFrames[i - 1]) << "raise " << i;
    EXPECT_GT(raisedAfterFrames[1], raisedAfterFrames[0]);
    EXPECT_GT(raisedAfterFrames.back(), 8 * raisedAfterFrames[0]);
}

}  // namespace
}  // namespace Platform
