// Accessible regions: what a frame publishes is what the next frame's
// readers (backends, capture) see, cleared every frame; and the long press
// that copies a copyable region's text, with the cue it draws.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "RenderFixtures.h"
#include "platform/core/Accessibility.h"
#include "platform/core/Capture.h"
#include "platform/runtime/LongPressCopy.h"

using namespace Platform;

namespace {

// The two regions don't overlap: the key covers x 100 to 300 and y 700 to 850, the display x 50 to
// 950 and y 100 to 400. The key has empty text and is not copyable, so it serves as the negative
// case in the tests below.
const AccessibleRegion kKey{"seven", AccessibleRole::Button, {100, 700, 200, 150}, {}, false};
const AccessibleRegion kDisplay{"display", AccessibleRole::LiveText, {50, 100, 900, 300}, "12.5", true};

}  // namespace

TEST(AccessibleRegions, AFrameShowsWhatItPublishedAndTheCaptureWritesThemAfterTheDraws) {
    // Capture stays on across both frames, so the second, empty frame is recorded too and its
    // region list can be checked below.
    Capture::SetEnabled(true);
    RenderTest::Paint([] {
        Gui::DrawTexture({0, 0, 10, 10}, Gui::WhiteTexture());
        Accessibility::Publish(kKey);
        Accessibility::Publish(kDisplay);
    });
    EXPECT_EQ(Accessibility::Regions(), (std::vector<AccessibleRegion>{kKey, kDisplay}));
    ASSERT_NE(Accessibility::CopyableRegion(), nullptr);
    EXPECT_EQ(Accessibility::CopyableRegion()->text, "12.5");
    EXPECT_EQ(Capture::LastRegions(), Accessibility::Regions());

    const nlohmann::json json = nlohmann::json::parse(Capture::ToJson(Capture::LastFrame(), Capture::LastRegions()));
    // One draw plus two regions. This has to stop the test on a mismatch, because indexing a const
    // json array past its end is undefined.
    ASSERT_EQ(json.size(), 3u);
    EXPECT_EQ(json[0]["kind"], "gui-texture");
    // Whole objects are compared, so a "text" or "copyable" entry written for the key would fail
    // here. Key order doesn't matter.
    EXPECT_EQ(json[1], nlohmann::json::parse(R"({"kind": "region", "name": "seven", "role": "button",
        "screenRect": {"x": 100, "y": 700, "width": 200, "height": 150}})"));
    EXPECT_EQ(json[2], nlohmann::json::parse(R"({"kind": "region", "name": "display", "role": "live",
        "screenRect": {"x": 50, "y": 100, "width": 900, "height": 300}, "text": "12.5", "copyable": true})"));

    // The next frame publishes nothing: nothing is left over.
    RenderTest::Paint([] {});
    Capture::SetEnabled(false);
    EXPECT_TRUE(Accessibility::Regions().empty());
    EXPECT_TRUE(Capture::LastRegions().empty());
    EXPECT_EQ(Accessibility::CopyableRegion(), nullptr);
}

// Each case: pointer events at times (seconds), the copy asked for after
// each; when the press has lasted long enough the text comes out once.
TEST(LongPressCopy, CopiesOnlyAPressHeldStillOnACopyableRegion) {
    struct Step {
        double time;
        // Empty when time merely passes: the step then just polls for a copy, and its position
        // goes unused.
        std::optional<EventType> event;
        Vec2 position;
    };
    const Vec2 onDisplay{500, 250}, elsewhereOnDisplay{120, 130}, onKey{200, 775};
    const struct {
        const char* what;
        std::vector<Step> steps;
        // The time of the step that should yield the text, or empty when no step should.
        std::optional<double> copiedAt;
    } cases[] = {
        {"held still",
         {{0, EventType::MouseDown, onDisplay},
          {0.45, {}, {}},
          {0.5, {}, {}},
          {0.8, {}, {}},
          {0.9, EventType::MouseUp, onDisplay},
          {1.0, {}, {}}},
         0.5},
        {"moved about on the display",
         {{0, EventType::MouseDown, onDisplay}, {0.2, EventType::MouseDrag, elsewhereOnDisplay}, {0.6, {}, {}}},
         0.6},
        {"let go at the moment", {{0, EventType::MouseDown, onDisplay}, {0.5, EventType::MouseUp, onDisplay}}, 0.5},
        {"let go early",
         {{0, EventType::MouseDown, onDisplay}, {0.3, EventType::MouseUp, onDisplay}, {1.0, {}, {}}},
         {}},
        {"dragged off",
         {{0, EventType::MouseDown, onDisplay},
          {0.2, EventType::MouseDrag, onKey},
          {0.2, EventType::MouseDrag, onDisplay},
          {1.0, {}, {}}},
         {}},
        {"on a key", {{0, EventType::MouseDown, onKey}, {1.0, {}, {}}}, {}},
        {"a second press early",
         {{0, EventType::MouseDown, onDisplay},
          {0.4, EventType::MouseUp, onDisplay},
          {0.45, EventType::MouseDown, onDisplay},
          {0.9, {}, {}},
          {0.95, {}, {}}},
         0.95},
    };
    const std::vector<AccessibleRegion> regions{kKey, kDisplay};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh object for each case, so no press carries over into the next.
        LongPressCopy press;
        std::vector<double> copies;
        for (const Step& step : c.steps) {
            // The event goes in before the poll at the same time. In "let go at the moment" the
            // release at 0.5 therefore arrives first, and the copy is still expected, so a release
            // must not discard a press that has already lasted long enough.
            if (step.event) press.OnPointer(*step.event, step.position, step.time, regions);
            if (auto text = press.TakeCopy(step.time)) {
                EXPECT_EQ(*text, "12.5");
                copies.push_back(step.time);
            }
        }
        // Comparing the full list catches a repeated copy as well as a mistimed one: "held still"
        // polls again at 0.8 and 1.0 and must still give just {0.5}. The times are copied
        // unchanged from the steps, so exact equality is fine.
        EXPECT_EQ(copies, c.copiedAt ? std::vector<double>{*c.copiedAt} : std::vector<double>{});
    }
}

// "Copied" on a dark plate in the middle of the region, for a second.
TEST(LongPressCopy, TheCueShowsOverTheRegionForASecond) {
    LongPressCopy press;
    press.OnPointer(EventType::MouseDown, {500, 250}, 10, {kDisplay});
    // The cue's second counts from this copy at 10.5, not from the press at 10: 11.4 is 0.9 s in
    // and still shows it, 11.5 is the full second and doesn't.
    ASSERT_TRUE(press.TakeCopy(10.5).has_value());
    // A mid-grey background differs from both the white word and the dark plate, so each can be
    // counted by colour.
    constexpr ColorF kGrey{0.5f, 0.5f, 0.5f, 1};
    const auto paint = [&](double now) { return RenderTest::Paint([&] { press.PaintCue(now); }, kGrey); };
    const RenderTest::Frame shown = paint(11.4);
    const TestSupport::InkBox ink = TestSupport::FindInk(shown.pixels, RenderTest::kScreenWidth,
                                                         RenderTest::kScreenHeight, TestSupport::Bytes(kGrey), 8);
    const RectF& region = kDisplay.screenRect;
    EXPECT_GT(ink.left, region.x);
    EXPECT_LT(ink.right, region.x + region.width);
    EXPECT_GT(ink.top, region.y);
    EXPECT_LT(ink.bottom, region.y + region.height);
    // The region's centre is (500, 250), from 50 + 900 / 2 and 100 + 300 / 2.
    EXPECT_NEAR(ink.CentreX(), region.x + region.width / 2, 2);
    EXPECT_NEAR(ink.CentreY(), region.y + region.height / 2, 2);
    EXPECT_GT(TestSupport::CountNear(shown.pixels, {255, 255, 255, 255}, 40), 100) << "the word, in white";
    // The background's grey of about 128 drops to 38 under the plate, roughly 30 percent of its
    // brightness.
    EXPECT_GT(TestSupport::CountNear(shown.pixels, {38, 38, 38, 255}, 6), 10000) << "the plate, grey darkened";

    const RenderTest::Frame gone = paint(11.5);
    // The count must equal the whole screen, so even a faint remnant of the cue more than the
    // tolerance of 2 away from the grey fails.
    EXPECT_EQ(TestSupport::CountNear(gone.pixels, TestSupport::Bytes(kGrey), 2),
              static_cast<long>(RenderTest::kScreenWidth) * RenderTest::kScreenHeight);
}
