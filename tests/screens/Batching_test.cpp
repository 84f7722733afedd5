// Joined draws are a matter of speed only: every shipped scene, at moments
// through its animation, shows the same pixels and records the same draws
// with batching on as with each draw sent alone, in far fewer GL draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/Capture.h"
#include "platform/core/FrameState.h"
#include "platform/core/Graphics.h"
#include "drawing/GFX.h"
#include "platform/render/Renderer.h"
#include "screens/Registration.h"
#include "support/TestSupport.h"

namespace Calculator {
namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kFrameSeconds = 1.0f / 60;

struct Shot {
    std::vector<uint8_t> pixels;
    std::string capture;
    long glDraws = 0;
};

// The scene loaded afresh and stepped to each of `frames`, the last frame
// of each read back; `press` holds a pointer down in the screen's middle from the start.
std::vector<Shot> Play(const std::string& scene, const std::vector<int>& frames, bool batching, bool press) {
    static const bool registered = (RegisterScreenTypes(), true);
    (void)registered;
    Platform::Session& session = TestSupport::HeadlessSession(kWidth, kHeight);
    Platform::Render::SetBatching(batching);
    EXPECT_TRUE(session.LoadScene(scene)) << scene;
    Platform::FrameState::Reset();
    // The immediate colour carries over from frame to frame: each play starts from the same.
    Platform::Immediate::Color({1, 1, 1, 1});
    if (press) session.QueueEvent(Platform::EventType::MouseDown, {kWidth * 0.5f, kHeight * 0.75f});
    std::vector<Shot> shots;
    int frame = 0;
    for (int wanted : frames) {
        for (; frame < wanted - 1; ++frame) session.Step(kFrameSeconds);
        Platform::Capture::SetEnabled(true);
        const long before = Platform::Render::GlDrawCalls();
        session.Step(kFrameSeconds);
        ++frame;
        Shot shot;
        shot.glDraws = Platform::Render::GlDrawCalls() - before;
        Platform::Capture::SetEnabled(false);
        // Textures made at run time are numbered anew at each load.
        static const std::regex kRuntimeNumber("runtime:[0-9]+|render-texture:[0-9]+");
        const std::string capture = Platform::Capture::ToJson(Platform::Capture::LastFrame());
        shot.capture = std::regex_replace(capture, kRuntimeNumber, "#");
        shot.pixels = session.ReadPixels();
        shots.push_back(std::move(shot));
    }
    Platform::Render::SetBatching(true);
    return shots;
}

// The largest difference of any channel of any pixel, and where.
struct Difference {
    int most = 0;
    int x = 0, y = 0;
};
Difference LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Difference difference;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int d = std::abs(int(a[i]) - int(b[i]));
        if (d > difference.most) {
            difference.most = d;
            difference.x = static_cast<int>(i / 4 % kWidth);
            difference.y = static_cast<int>(i / 4 / kWidth);
        }
    }
    return difference;
}

TEST(Batching, EverySceneLooksAndRecordsTheSameAsDrawingEachShapeAlone) {
    const struct {
        const char* scene;
        std::vector<int> frames;
        bool press;
        bool joinsDraws;  // has neighbouring shapes of one shader
    } scenes[] = {
        {"Intro Scene", {1, 30, 90, 150, 240, 330}, false, true},
        {"Gallery", {1, 45}, false, true},
        {"UI Gallery", {1}, false, false},
        {"Game Scene", {1, 20}, true, false},
        {"Start Scene", {1, 40}, false, false},
    };
    for (const auto& s : scenes) {
        SCOPED_TRACE(s.scene);
        // Shapes keep their materials from play to play: a first play leaves
        // both measured ones the same values to start from.
        Play(s.scene, s.frames, true, s.press);
        const std::vector<Shot> alone = Play(s.scene, s.frames, false, s.press);
        const std::vector<Shot> joined = Play(s.scene, s.frames, true, s.press);
        ASSERT_EQ(alone.size(), joined.size());
        long aloneDraws = 0, joinedDraws = 0;
        for (std::size_t i = 0; i < alone.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(s.frames[i]));
            ASSERT_EQ(alone[i].pixels.size(), joined[i].pixels.size());
            const Difference difference = LargestDifference(alone[i].pixels, joined[i].pixels);
            EXPECT_LE(difference.most, 1) << "at " << difference.x << ", " << difference.y;
            EXPECT_EQ(alone[i].capture, joined[i].capture) << "one record per draw either way";
            EXPECT_LE(joined[i].glDraws, alone[i].glDraws);
            aloneDraws += alone[i].glDraws;
            joinedDraws += joined[i].glDraws;
        }
        if (s.joinsDraws) {
            EXPECT_LT(joinedDraws, aloneDraws) << "draws were joined";
        }
    }
}

struct Painted {
    std::vector<uint8_t> pixels;
    long glDraws = 0;
    std::string capture;
};

Painted PaintShapes(const std::function<void()>& draw, bool batching) {
    Platform::Session& session = TestSupport::HeadlessSession(kWidth, kHeight);
    Platform::Render::SetBatching(batching);
    session.RenderFrame(draw);  // shaders and meshes made before counting
    const long before = Platform::Render::GlDrawCalls();
    Platform::Capture::SetEnabled(true);
    session.RenderFrame(draw);
    Platform::Capture::SetEnabled(false);
    Painted painted{session.ReadPixels(), Platform::Render::GlDrawCalls() - before,
                    Platform::Capture::ToJson(Platform::Capture::LastFrame())};
    Platform::Render::SetBatching(true);
    return painted;
}

TEST(Batching, ShapesApartJoinPastTheirNeighboursAndOverlappingOnesKeepTheirOrder) {
    using Velko::GFX;
    const Platform::ColorF red{1, 0, 0, 0.6f}, blue{0, 0, 1, 0.6f};
    // A disc is a fill and an outline over it: apart, every fill joins the
    // first and every outline the second.
    const auto apart = [&] {
        for (int i = 0; i < 20; ++i)
            GFX::DrawCircleFill({-0.45f + 0.1f * static_cast<float>(i % 10), i < 10 ? 0.3f : -0.3f, 0}, red, 0.03f);
    };
    // Overlapping, blue over red where they meet.
    const auto overlapping = [&] {
        GFX::DrawCircleFill({-0.05f, 0, 0}, red, 0.2f);
        GFX::DrawCircleFill({0.05f, 0, 0}, blue, 0.2f);
    };
    // Outlines of one centre whose radii want other levels of detail: each
    // joins the one before at the finer of the two, growing or shrinking.
    const auto rings = [&] {
        for (const float radius : {0.02f, 0.15f, 0.6f, 0.3f, 0.05f}) GFX::DrawCircle({0.1f, 0, 0}, red, radius);
    };
    // A bar, whose one draw holds its two rims.
    const auto bar = [&] { GFX::DrawCircleBar({0, 0, 0}, blue, 0.2f, 0.45f); };
    // Immediate fills, built where the last GL draw keeps its vertices, that
    // join another: rounded fills apart, each passing the outline before it
    // to join the fills, and slice fills over a rounded outline, the first
    // joining the fills and the others each opening a GL draw behind it.
    const auto fills = [&] {
        for (int i = 0; i < 4; ++i) {
            const Platform::RectF box{-0.45f + 0.25f * static_cast<float>(i), -0.4f, 0.2f, 0.2f};
            GFX::DrawRectangleArcFill(box, red, 0.04f);
            GFX::DrawRectangleArc(box, blue, 0.04f);
        }
        for (int i = 0; i < 3; ++i) {
            const float start = 0.1f * static_cast<float>(i);
            GFX::DrawCircleSliceFill({0, 0.3f, 0}, blue, start, start + 0.3f, 0.05f, 0.2f);
            GFX::DrawRectangleArc({-0.2f, 0.2f, 0.4f, 0.2f}, red, 0.05f);
        }
    };
    const struct {
        const char* what;
        std::function<void()> draw;
        long aloneDraws;
        long mostJoinedDraws;
    } cases[] = {{"discs apart", apart, 40, 2},
                 {"discs overlapping", overlapping, 4, 4},
                 {"concentric outlines", rings, 5, 1},
                 {"a bar", bar, 1, 1},
                 {"immediate fills apart and overlapping", fills, 18, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Painted alone = PaintShapes(c.draw, false), joined = PaintShapes(c.draw, true);
        const Difference difference = LargestDifference(alone.pixels, joined.pixels);
        EXPECT_LE(difference.most, 1) << "at " << difference.x << ", " << difference.y;
        EXPECT_LE(joined.glDraws, c.mostJoinedDraws);
        EXPECT_EQ(alone.glDraws, c.aloneDraws);
        EXPECT_EQ(alone.capture, joined.capture) << "one record per draw either way";
    }
    const Painted joined = PaintShapes(overlapping, true);
    const TestSupport::Rgba middle = TestSupport::PixelAt(joined.pixels, kWidth, kWidth / 2, kHeight / 2);
    EXPECT_GT(middle.b, middle.r) << "the later disc stays on top";
    EXPECT_GT(middle.r, 40) << "the earlier one shows through";
}

}  // namespace
}  // namespace Calculator
