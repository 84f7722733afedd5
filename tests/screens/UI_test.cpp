// The reference canvas: its mapping to screen pixels, the release hit test,
// and texture and label drawing at canvas rectangles.
#include <gtest/gtest.h>

#include "platform/core/Capture.h"
#include "platform/core/FrameState.h"
#include "platform/core/Screen.h"
#include "screens/UI.h"
#include "support/TestSupport.h"

namespace Calculator {
namespace {

using Platform::EventType;
using Platform::RectF;
using Platform::Vec2;

// Checks the canvas mapping in both directions, the release hit test and real drawing. The mapping
// and hit tests need no session: they put a screen size, and for hits a current event, into the
// shared FrameState, then compare what UI returns with values worked out by hand. That state
// outlives a test, so each test sets its own size before asking UI anything. The drawing test
// renders one frame in a headless session and examines it twice, as captured draw records and as
// pixels read back. The expected numbers rest on a canvas 1000 wide and 1500 high.
struct MappingCase {
    int screenWidth, screenHeight;
    RectF canvas;
    RectF screen;
};

TEST(UIMapping, CanvasRectanglesStretchOverTheScreen) {
    const MappingCase cases[] = {
        {1080, 1920, {500, 750, 0, 0}, {540, 960, 0, 0}},
        {1080, 1920, {0, 0, 1000, 1500}, {0, 0, 1080, 1920}},
        {720, 1280, {0, 0, 1000, 1500}, {0, 0, 720, 1280}},
        {1000, 1500, {12.5f, 37.25f, 100, 150}, {12.5f, 37.25f, 100, 150}},  // identity
        {1000, 1000, {0, 0, 100, 150}, {0, 0, 100, 100}},                    // uneven stretch
        {2000, 750, {250, 300, 500, 600}, {500, 150, 1000, 300}},
    };
    // Each axis scales on its own. In the last row x doubles (2000/1000) and y halves (750/1500),
    // so {250, 300, 500, 600} becomes {500, 150, 1000, 300}.
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenWidth << "x" << c.screenHeight);
        Platform::FrameState::SetScreenSize(c.screenWidth, c.screenHeight);
        EXPECT_EQ(UI::Coord(c.canvas), c.screen);
        EXPECT_EQ(UI::GetControlRectangle(c.canvas), c.screen);
        EXPECT_EQ(UI::Coord(Vec2{c.canvas.x, c.canvas.y}), (Vec2{c.screen.x, c.screen.y}));
        // The inverse uses the same pair backwards, from pixels to canvas units.
        EXPECT_EQ(UI::GetControlPosition(Vec2{c.screen.x, c.screen.y}), (Vec2{c.canvas.x, c.canvas.y}));
    }
}

// No scale is kept between calls: a new screen size shows at the next call,
// and so does a changed canvas.
TEST(UIMapping, ReadsScreenSizeAndCanvasAtEveryCall) {
    Platform::FrameState::SetScreenSize(1080, 1920);
    EXPECT_EQ(UI::Coord(Vec2{1000, 1500}), (Vec2{1080, 1920}));
    Platform::FrameState::SetScreenSize(1920, 1080);
    EXPECT_EQ(UI::Coord(Vec2{1000, 1500}), (Vec2{1920, 1080}));
    // UI::Width is shared by all tests here, so it is saved and put back at the end. EXPECT
    // failures do not leave the test, so the restore is still reached.
    const float width = UI::Width;
    UI::Width = 2000;
    // 1000 * 1920 / 2000 = 960: doubling the canvas width halves the x scale.
    EXPECT_EQ(UI::Coord(Vec2{1000, 0}), (Vec2{960, 0}));
    EXPECT_EQ(UI::GetControlPosition(Vec2{960, 0}), (Vec2{1000, 0}));
    UI::Width = width;
}

TEST(UIControlTest, OnlyAReleaseStrictlyInsideCounts) {
    Platform::FrameState::SetScreenSize(1000, 1500);
    // Edges at quarters of the screen, where pixels map to canvas units exactly.
    const RectF arrow{250, 375, 500, 750};
    const struct {
        EventType type;
        Vec2 position;
        bool hit;
    } cases[] = {
        {EventType::MouseUp, {500, 750}, true},        {EventType::MouseUp, {250.1f, 375.1f}, true},
        {EventType::MouseUp, {749.9f, 1124.9f}, true}, {EventType::MouseUp, {250, 750}, false},  // on the left edge
        {EventType::MouseUp, {750, 750}, false},                                                 // on the right edge
        {EventType::MouseUp, {500, 375}, false},                                                 // on the top edge
        {EventType::MouseUp, {500, 1125}, false},                                                // on the bottom edge
        {EventType::MouseUp, {100, 750}, false},       {EventType::MouseDown, {500, 750}, false},
        {EventType::MouseDrag, {500, 750}, false},     {EventType::Layout, {500, 750}, false},
        {EventType::Repaint, {500, 750}, false},       {EventType::Other, {500, 750}, false},
    };
    for (const auto& c : cases) {
        // ControlTest takes only the rectangle, so the event must be in place before the call.
        Platform::FrameState::SetCurrentEvent({c.type, c.position});
        EXPECT_EQ(UI::ControlTest(arrow), c.hit)
            << "event " << static_cast<int>(c.type) << " at " << c.position.x << "," << c.position.y;
    }
    // The same release hits the full arrow, but with zero width the left and right edges are both
    // 250 and nothing lies strictly between them.
    Platform::FrameState::SetCurrentEvent({EventType::MouseUp, {500, 750}});
    EXPECT_FALSE(UI::ControlTest({250, 375, 0, 750}));  // no area, no hit
}

TEST(UIControlTest, MapsThePointerFromScreenPixels) {
    Platform::FrameState::SetScreenSize(1080, 1920);
    const RectF key{400, 700, 200, 100};  // pixels (432, 896) to (648, 1024)
    Platform::FrameState::SetCurrentEvent({EventType::MouseUp, {440, 900}});
    EXPECT_TRUE(UI::ControlTest(key));
    // 420 / 1.08 is about 388.9 canvas units, left of the key, although 420 itself lies between
    // 400 and 600. The x position must be converted before it is compared.
    Platform::FrameState::SetCurrentEvent({EventType::MouseUp, {420, 900}});
    EXPECT_FALSE(UI::ControlTest(key));
}

// Drawn for real: a solid texture at a canvas rectangle lands on the mapped
// pixels, and a label's ink stays inside its mapped rectangle.
TEST(UIDrawing, TextureAndLabelLandOnTheMappedPixels) {
    // This also sets the screen size to 720x1280, giving scales of 0.72 across and about 0.853
    // down.
    Platform::Session& session = TestSupport::HeadlessSession(720, 1280);
    Platform::Texture red = Platform::Texture::Create(4, 4);
    // One colour for each of the 4 * 4 pixels.
    red.SetPixels(std::vector<Platform::ColorF>(16, {1, 0, 0, 1}));
    red.Apply();
    const RectF canvasSquare{250, 375, 500, 750};  // pixels (180, 320) to (540, 960)
    const RectF canvasLabel{100, 100, 800, 150};   // pixels (72, 85.33) to (648, 213.33)
    Platform::TextStyle style;
    style.fontSize = 60;
    style.alignment = Platform::TextAnchor::MiddleCenter;
    Platform::Capture::SetEnabled(true);
    session.RenderFrame([&] {
        UI::DrawTexture(canvasSquare, red);
        UI::Label(canvasLabel, "1234", style);
    });
    Platform::Capture::SetEnabled(false);

    const auto& frame = Platform::Capture::LastFrame();
    // ASSERT stops the test here, because the lines below index both records. They come in call
    // order, texture first.
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].kind, Platform::DrawKind::GuiTexture);
    EXPECT_EQ(frame[0].screenRect, UI::Coord(canvasSquare));
    EXPECT_EQ(frame[1].kind, Platform::DrawKind::GuiLabel);
    EXPECT_EQ(frame[1].text, "1234");
    EXPECT_EQ(frame[1].screenRect, UI::Coord(canvasLabel));

    const auto pixels = session.ReadPixels();
    const TestSupport::Rgba redPixel{255, 0, 0, 255}, black{0, 0, 0, 255};
    const int w = session.Width();
    // One pixel inside two opposite corners, then two pixels outside the left and right edges.
    EXPECT_TRUE(TestSupport::Near(TestSupport::PixelAt(pixels, w, 181, 321), redPixel, 2));
    EXPECT_TRUE(TestSupport::Near(TestSupport::PixelAt(pixels, w, 539, 959), redPixel, 2));
    EXPECT_TRUE(TestSupport::Near(TestSupport::PixelAt(pixels, w, 178, 500), black, 2));
    EXPECT_TRUE(TestSupport::Near(TestSupport::PixelAt(pixels, w, 542, 500), black, 2));
    // 540 - 180 = 360 columns by 960 - 320 = 640 rows. Counting over the whole frame also notices
    // red drawn anywhere else.
    EXPECT_EQ(TestSupport::CountNear(pixels, redPixel, 2), 360L * 640L);

    long ink = 0, inkOutside = 0;
    // Stops at row 320, where the red square starts. Its pixels sum to 255 and would otherwise
    // pass the brightness limit below and count as ink.
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < w; ++x) {
            const auto p = TestSupport::PixelAt(pixels, w, x, y);
            // Pixels averaging under 64 a channel are treated as background, which leaves out
            // faint glyph edges.
            if (p.r + p.g + p.b < 3 * 64) continue;
            ++ink;
            // The mapped rectangle's fractional edges, 85.33 and 213.33, are widened outward to
            // whole pixels.
            if (x < 72 || x > 648 || y < 85 || y > 214) ++inkOutside;
        }
    // Without a minimum amount of ink, a label that drew nothing would pass the check below.
    EXPECT_GT(ink, 500);
    EXPECT_EQ(inkOutside, 0);
}

}  // namespace
}  // namespace Calculator
