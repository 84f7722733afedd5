// The calculator scene as a screen reader sees it: its nineteen keys as
// named buttons over their tiles and the display as live text, in the
// capture; the live text following the display; and a long press on the
// display that copies it without entering a key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CalculatorProbe.h"
#include "platform/core/Accessibility.h"
#include "platform/core/Capture.h"
#include "screens/Registration.h"
#include "support/TestSupport.h"

namespace Calculator {
namespace {

using Platform::EventType;
using Platform::RectF;

// The keys in the order the screen publishes them, by spoken name and legend.
const std::pair<const char*, const char*> kSpokenKeys[] = {
    {"zero", "0"},  {"one", "1"},   {"two", "2"},           {"three", "3"},   {"four", "4"},
    {"five", "5"},  {"six", "6"},   {"seven", "7"},         {"eight", "8"},   {"nine", "9"},
    {"point", "."}, {"clear", "C"}, {"plus or minus", "±"}, {"percent", "%"}, {"divide", "÷"},
    {"times", "×"}, {"minus", "−"}, {"plus", "+"},          {"equals", "="},
};

// Runs every test on the loaded game scene at each screen size of the suite below; the parameter
// is width, then height. A first captured frame is already drawn when a test body starts, so
// regions can be read at once. Both pointers are borrowed: the fixture frees neither.
class CalculatorAccessibility : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    // A failed ASSERT here ends the set-up and gtest skips the test body, so the tests use both
    // pointers without checking them again.
    void SetUp() override {
        session = &TestSupport::HeadlessSession(GetParam().first, GetParam().second);
        Platform::FrameState::SetScreenSize(session->Width(), session->Height());
        RegisterScreenTypes();
        ASSERT_TRUE(session->LoadScene("Game Scene"));
        calculator = dynamic_cast<CALCULATOR*>(session->FindObject("CALCULATOR"));
        ASSERT_NE(calculator, nullptr);
        // Capture goes on before the step, because the tests read the regions and draws of the
        // frame that this step produces.
        Platform::Capture::SetEnabled(true);
        session->Step(1.0f / 60);
    }
    // Capture is process-wide state, so it is switched off even after a failed test, or it would
    // stay on for the tests that follow.
    void TearDown() override { Platform::Capture::SetEnabled(false); }

    // The capture file's region entries of the last frame.
    nlohmann::json CapturedRegions() const {
        // The capture holds entries of other kinds too. Filtering keeps the order, which lets the
        // tests address a region by its index.
        const nlohmann::json all = nlohmann::json::parse(
            Platform::Capture::ToJson(Platform::Capture::LastFrame(), Platform::Capture::LastRegions()));
        nlohmann::json regions = nlohmann::json::array();
        for (const auto& entry : all)
            if (entry["kind"] == "region") regions.push_back(entry);
        return regions;
    }

    // Press and release are queued together and handled by one step, so on return the key has run
    // and the last frame shows its result. The legend must belong to a tile, since the pointer is
    // dereferenced unchecked.
    void Tap(const char* legend) {
        const Platform::Vec2 centre = ScreenCentre(*TileOf(*calculator, legend));
        session->QueueEvent(EventType::MouseDown, centre);
        session->QueueEvent(EventType::MouseUp, centre);
        session->Step(1.0f / 60);
    }

    Platform::Session* session = nullptr;
    CALCULATOR* calculator = nullptr;
};

// Uses the capture's own field names, so a whole rectangle compares with one ==, exactly and
// without tolerance.
nlohmann::json Json(const RectF& r) { return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}; }

TEST_P(CalculatorAccessibility, CaptureListsTheKeysOverTheirTilesAndTheDisplay) {
    const nlohmann::json regions = CapturedRegions();
    // Nineteen keys and the display. This has to be an ASSERT: the lines below index up to 19, and
    // a const json array does not check its bounds.
    ASSERT_EQ(regions.size(), 20u);
    for (std::size_t i = 0; i < std::size(kSpokenKeys); ++i) {
        SCOPED_TRACE(kSpokenKeys[i].first);
        EXPECT_EQ(regions[i]["name"], kSpokenKeys[i].first);
        EXPECT_EQ(regions[i]["role"], "button");
        EXPECT_EQ(regions[i]["screenRect"], Json(UI::Coord(*TileOf(*calculator, kSpokenKeys[i].second))));
        EXPECT_FALSE(regions[i].contains("text"));
    }
    const nlohmann::json& display = regions[19];
    EXPECT_EQ(display["name"], "display");
    EXPECT_EQ(display["role"], "live");
    EXPECT_EQ(display["text"], "0");
    EXPECT_EQ(display["copyable"], true);
    EXPECT_EQ(display["screenRect"], Json(UI::Coord(calculator->NumberRectangle)));
}

// One running calculation: 7 + 2 gives 9, ± makes it -9, and ÷ 4 gives -2.25. An operation key
// shows "0" until the next digit, and C ends at "0" again.
TEST_P(CalculatorAccessibility, LiveTextFollowsTheDisplayKeyByKey) {
    const struct {
        const char* legend;
        const char* display;
    } presses[] = {{"7", "7"}, {"+", "0"}, {"2", "2"},     {"=", "9"}, {"±", "-9"},
                   {"÷", "0"}, {"4", "4"}, {"=", "-2.25"}, {"C", "0"}};
    for (const auto& press : presses) {
        Tap(press.legend);
        // The calculator's own number is checked first, so a wrong calculation stops the test
        // before it can look like a stale live text.
        ASSERT_EQ(CalculatorProbe::Number(*calculator), press.display) << "after " << press.legend;
        const Platform::AccessibleRegion* live = Platform::Accessibility::CopyableRegion();
        ASSERT_NE(live, nullptr);
        EXPECT_EQ(live->text, press.display) << "after " << press.legend;
        EXPECT_EQ(CapturedRegions()[19]["text"], press.display) << "after " << press.legend;
    }
}

// Held for 0.6 s the display shows "Copied" and keeps its text; no key runs,
// and no key lights up.
TEST_P(CalculatorAccessibility, LongPressOnTheDisplayShowsTheCueAndEntersNoKey) {
    Tap("4");
    Tap("2");
    const RectF display = UI::Coord(calculator->NumberRectangle);
    const Platform::Vec2 middle{display.x + display.width / 2, display.y + display.height / 2};
    // Taken with "42" already showing, so that only what the long press adds counts as a
    // difference.
    const std::vector<uint8_t> before = session->ReadPixels();
    session->QueueEvent(EventType::MouseDown, middle);
    // 36 frames of 1/60 s make the 0.6 s, with no release queued yet.
    for (int frame = 0; frame < 36; ++frame) session->Step(1.0f / 60);
    const std::vector<uint8_t> held = session->ReadPixels();
    // Reads the last frame at the moment of the call, so the same lambda serves again after later
    // steps.
    const auto labels = [] {
        std::vector<std::string> texts;
        for (const Platform::DrawRecord& draw : Platform::Capture::LastFrame())
            if (draw.kind == Platform::DrawKind::GuiLabel) texts.push_back(draw.text);
        return texts;
    };
    EXPECT_EQ(labels(), (std::vector<std::string>{"42", "Copied"}));
    // A release anywhere runs a held key, so an unchanged "42" afterwards shows that the press
    // held none.
    session->QueueEvent(EventType::MouseUp, middle);
    session->Step(1.0f / 60);
    EXPECT_EQ(CalculatorProbe::Number(*calculator), "42");
    EXPECT_EQ(CalculatorProbe::ButtonState(*calculator), CalculatorProbe::BUTTONSTATE::None);

    // The cue darkens the middle of the display and nothing outside it.
    const int w = session->Width();
    long changedInside = 0, changedOutside = 0;
    for (int y = 0; y < session->Height(); ++y)
        for (int x = 0; x < w; ++x) {
            if (TestSupport::Near(TestSupport::PixelAt(held, w, x, y), TestSupport::PixelAt(before, w, x, y), 8))
                continue;
            // Half-open on both axes: a pixel on the right or bottom edge counts as outside.
            const bool inside =
                x >= display.x && x < display.x + display.width && y >= display.y && y < display.y + display.height;
            (inside ? changedInside : changedOutside)++;
        }
    // At least a tenth of the display's area has to change.
    EXPECT_GT(changedInside, display.width * display.height / 10);
    EXPECT_EQ(changedOutside, 0);
    std::string error;
    EXPECT_TRUE(session->SaveScreenshot(testing::TempDir() + "calculator_copied.png", error)) << error;
    for (int frame = 0; frame < 60; ++frame) session->Step(1.0f / 60);
    EXPECT_EQ(labels(), (std::vector<std::string>{"42"})) << "the cue is gone a second later";
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, CalculatorAccessibility,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{720, 1280}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // hence "1080x1920".
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace Calculator
