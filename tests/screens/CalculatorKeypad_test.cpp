// The keypad screen: which key a press holds, that a release anywhere runs
// it, and what a person sees painted (background, display text, highlight).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "CalculatorProbe.h"
#include "platform/core/Capture.h"
#include "platform/core/Screen.h"
#include "screens/Registration.h"
#include "support/TestSupport.h"

namespace Calculator {
namespace {

using BUTTONSTATE = CalculatorProbe::BUTTONSTATE;
using Platform::EventType;
using Platform::RectF;
using Platform::Vec2;

TEST(CalculatorKeypad, ReleaseAnywhereRunsTheHeldKey) {
    Platform::FrameState::SetScreenSize(1080, 1920);
    CALCULATOR calculator;
    LayOutGrid(calculator);
    SendEvent(calculator, EventType::MouseDown, ScreenCentre(*TileOf(calculator, "5")));
    EXPECT_EQ(CalculatorProbe::ButtonState(calculator), BUTTONSTATE::Button5);
    SendEvent(calculator, EventType::MouseDrag, {5, 5});
    SendEvent(calculator, EventType::Layout, {5, 5});
    EXPECT_EQ(CalculatorProbe::ButtonState(calculator), BUTTONSTATE::Button5);
    EXPECT_EQ(CalculatorProbe::Number(calculator), "0");
    SendEvent(calculator, EventType::MouseUp, {5, 5});  // off the keypad
    EXPECT_EQ(CalculatorProbe::Number(calculator), "5");
    EXPECT_EQ(CalculatorProbe::ButtonState(calculator), BUTTONSTATE::None);
}

TEST(CalculatorKeypad, PressOutsideEveryTileDoesNothing) {
    Platform::FrameState::SetScreenSize(1080, 1920);
    CALCULATOR calculator;
    LayOutGrid(calculator);
    SendEvent(calculator, EventType::MouseDown, ScreenCentre(*TileOf(calculator, "7")));
    SendEvent(calculator, EventType::MouseUp, ScreenCentre(*TileOf(calculator, "7")));
    // Between two tiles of the grid, then above the keypad.
    const RectF seven = *TileOf(calculator, "7");
    for (Vec2 canvasPoint : {Vec2{seven.x + seven.width + 10, seven.y + 50}, Vec2{500, 100}}) {
        SendEvent(calculator, EventType::MouseDown, UI::Coord(canvasPoint));
        EXPECT_EQ(CalculatorProbe::ButtonState(calculator), BUTTONSTATE::None);
        SendEvent(calculator, EventType::MouseUp, ScreenCentre(*TileOf(calculator, "8")));
        EXPECT_EQ(CalculatorProbe::Number(calculator), "7");
        EXPECT_TRUE(CalculatorProbe::ClearFlag(calculator) == false && CalculatorProbe::NullFlag(calculator) == false);
    }
}

// A second finger (or press) off the keypad while a key is held neither
// drops nor replaces it; the release then runs the held key.
TEST(CalculatorKeypad, SecondPressOffEveryTileKeepsTheHeldKey) {
    Platform::FrameState::SetScreenSize(1080, 1920);
    CALCULATOR calculator;
    LayOutGrid(calculator);
    SendEvent(calculator, EventType::MouseDown, ScreenCentre(*TileOf(calculator, "5")));
    SendEvent(calculator, EventType::MouseDown, UI::Coord(Vec2{500, 100}));
    EXPECT_EQ(CalculatorProbe::ButtonState(calculator), BUTTONSTATE::Button5);
    SendEvent(calculator, EventType::MouseUp, UI::Coord(Vec2{500, 100}));
    EXPECT_EQ(CalculatorProbe::Number(calculator), "5");
    EXPECT_EQ(CalculatorProbe::ButtonState(calculator), BUTTONSTATE::None);
}

TEST(CalculatorKeypad, LaterTileWinsWhereTilesOverlap) {
    Platform::FrameState::SetScreenSize(1000, 1500);  // canvas units are pixels here
    CALCULATOR calculator;
    LayOutGrid(calculator);
    calculator.TileSubRectangle = {700, 1000, 200, 200};
    calculator.TileAddRectangle = {700, 1100, 200, 200};
    SendEvent(calculator, EventType::MouseDown, {800, 1150});
    EXPECT_EQ(CalculatorProbe::ButtonState(calculator), BUTTONSTATE::ButtonAdd);
    SendEvent(calculator, EventType::MouseUp, {800, 1150});
    SendEvent(calculator, EventType::MouseDown, {800, 1050});
    EXPECT_EQ(CalculatorProbe::ButtonState(calculator), BUTTONSTATE::ButtonSub);
}

TEST(CalculatorKeypad, DefaultTilesAllShareOneSquare) {
    Platform::FrameState::SetScreenSize(1000, 1500);
    const struct {
        Vec2 press;
        BUTTONSTATE held;
    } cases[] = {
        {{50, 50}, BUTTONSTATE::ButtonEqual},  // every tile contains it: the last one wins
        {{99.9f, 0.1f}, BUTTONSTATE::ButtonEqual},
        {{100, 50}, BUTTONSTATE::None},  // on the right edge
        {{50, 0}, BUTTONSTATE::None},    // on the top edge
        {{0, 0}, BUTTONSTATE::None},
    };
    for (const auto& c : cases) {
        CALCULATOR calculator;
        SendEvent(calculator, EventType::MouseDown, c.press);
        EXPECT_EQ(CalculatorProbe::ButtonState(calculator), c.held) << c.press.x << "," << c.press.y;
    }
}

TEST(CalculatorKeypad, FontSizeIsAnEighthOfTheWidthItIsPaintedAt) {
    // The width may change between frames (a browser's buffer): each paint
    // takes the one it is drawn at.
    Platform::Session& session = TestSupport::HeadlessSession(1080, 1920);
    CALCULATOR calculator;
    EXPECT_FALSE(CalculatorProbe::GuiStyle(calculator).has_value());
    calculator.Start();
    ASSERT_TRUE(CalculatorProbe::GuiStyle(calculator).has_value());
    EXPECT_EQ(CalculatorProbe::GuiStyle(calculator)->alignment, Platform::TextAnchor::MiddleRight);
    const struct { int width, fontSize; } cases[] = {{1080, 135}, {720, 90}, {1000, 125}, {1079, 134}};
    for (const auto& c : cases) {
        Platform::FrameState::SetScreenSize(c.width, 1920);
        session.RenderFrame([&] { SendEvent(calculator, Platform::EventType::Repaint, {}); });
        EXPECT_EQ(CalculatorProbe::GuiStyle(calculator)->fontSize, c.fontSize) << c.width;
    }
    Platform::FrameState::SetScreenSize(1080, 1920);
}

// Solid fixture textures so that every painted pixel tells what covers it.
Platform::Texture SolidTexture(Platform::ColorF colour) {
    Platform::Texture texture = Platform::Texture::Create(4, 4);
    texture.SetPixels(std::vector<Platform::ColorF>(16, colour));
    texture.Apply();
    return texture;
}

constexpr Platform::ColorF kBackground{0.2f, 0.2f, 0.6f, 1};
constexpr Platform::ColorF kPurple{0.6f, 0, 0.8f, 0.5f};
constexpr Platform::ColorF kGreen{0, 1, 0, 0.5f};
constexpr RectF kDisplay{40, 60, 900, 300};  // canvas units, above the grid's tiles

using TestSupport::Bytes;
using TestSupport::InkBox;
// A half-transparent highlight over the background.
TestSupport::Rgba Over(Platform::ColorF top, Platform::ColorF bottom) {
    return Bytes({top.r * top.a + bottom.r * (1 - top.a), top.g * top.a + bottom.g * (1 - top.a),
                  top.b * top.a + bottom.b * (1 - top.a), 1});
}

// Pixels that differ clearly from the background, outside `exclude`.
TestSupport::InkBox FindInk(const std::vector<uint8_t>& pixels, int width, int height, const RectF& exclude) {
    return TestSupport::FindInk(pixels, width, height, Bytes(kBackground), 24, exclude);
}

struct ScreenSize {
    int width, height, fontSize;
};
// Phones of several sizes, and a landscape screen.
const ScreenSize kScreenSizes[] = {{1080, 1920, 135}, {720, 1280, 90}, {1440, 3200, 180}, {1920, 1080, 240}};
std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class CalculatorPainting : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        session = &TestSupport::HeadlessSession(GetParam().width, GetParam().height);
        Platform::FrameState::SetScreenSize(session->Width(), session->Height());
        LayOutGrid(calculator);
        calculator.BackgroundTexture = SolidTexture(kBackground);
        calculator.AlphaPurpleTexture = SolidTexture(kPurple);
        calculator.AlphaGreenTexture = SolidTexture(kGreen);
        calculator.NumberRectangle = kDisplay;
        calculator.Start();
        display = UI::Coord(kDisplay);
    }

    void Paint() {
        Platform::Capture::SetEnabled(true);
        session->RenderFrame([&] { calculator.OnGUI(); }, {1, 0, 1, 1});
        Platform::Capture::SetEnabled(false);
        pixels = session->ReadPixels();
    }

    TestSupport::Rgba Pixel(float x, float y) const {
        return TestSupport::PixelAt(pixels, session->Width(), static_cast<int>(x), static_cast<int>(y));
    }

    Platform::Session* session = nullptr;
    CALCULATOR calculator;
    RectF display;  // kDisplay on this screen
    std::vector<uint8_t> pixels;
};

TEST_P(CalculatorPainting, BackgroundThenDisplayTextThenHeldKey) {
    const RectF five = UI::Coord(*TileOf(calculator, "5"));
    SendEvent(calculator, EventType::MouseDown, ScreenCentre(*TileOf(calculator, "5")));
    Paint();

    const auto& frame = Platform::Capture::LastFrame();
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_EQ(frame[0].kind, Platform::DrawKind::GuiTexture);
    EXPECT_EQ(frame[0].screenRect,
              (RectF{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)}));
    EXPECT_EQ(frame[1].kind, Platform::DrawKind::GuiLabel);
    EXPECT_EQ(frame[1].text, "0");
    EXPECT_EQ(frame[1].screenRect, display);
    EXPECT_EQ(frame[1].style.fontSize, GetParam().fontSize);
    EXPECT_EQ(frame[1].style.alignment, Platform::TextAnchor::MiddleRight);
    EXPECT_EQ(frame[2].kind, Platform::DrawKind::GuiTexture);
    EXPECT_EQ(frame[2].screenRect, five);

    // The background covers the whole screen (the clear colour shows nowhere).
    EXPECT_EQ(TestSupport::CountNear(pixels, {255, 0, 255, 255}, 8), 0);
    EXPECT_TRUE(TestSupport::Near(Pixel(2, static_cast<float>(session->Height() - 3)), Bytes(kBackground), 3));
    // The purple highlight lies over the 5 and nowhere else.
    const TestSupport::Rgba highlight = Over(kPurple, kBackground);
    EXPECT_TRUE(TestSupport::Near(Pixel(five.x + 2, five.y + 2), highlight, 3));
    EXPECT_TRUE(TestSupport::Near(Pixel(five.x + five.width - 2, five.y + five.height - 2), highlight, 3));
    EXPECT_TRUE(TestSupport::Near(Pixel(five.x - 2, five.y + 20), Bytes(kBackground), 3));
    EXPECT_TRUE(TestSupport::Near(Pixel(five.x + five.width + 2, five.y + 20), Bytes(kBackground), 3));
    EXPECT_NEAR(static_cast<double>(TestSupport::CountNear(pixels, highlight, 3)), five.width * five.height,
                2 * (five.width + five.height));

    // The "0" is white, inside the display, at its right end, centred in height.
    const InkBox ink = FindInk(pixels, session->Width(), session->Height(), five);
    EXPECT_GT(ink.count, 500);
    EXPECT_GE(ink.left, display.x);
    EXPECT_LE(ink.right, display.x + display.width);
    EXPECT_GE(ink.top, display.y);
    EXPECT_LE(ink.bottom, display.y + display.height);
    EXPECT_GT(ink.right, display.x + display.width - 30);
    EXPECT_LT(ink.right - ink.left, GetParam().fontSize);  // one digit
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, display.y + display.height / 2, 15);
    EXPECT_GT(TestSupport::CountNear(pixels, {255, 255, 255, 255}, 24), 200);
}

// The background covers the canvas rectangle (0, 0, 1000, 1500), mapped with
// whatever canvas size a caller has set.
TEST_P(CalculatorPainting, BackgroundCoversTheShippedCanvasWhateverUISizeIsSet) {
    const float width = UI::Width;
    UI::Width = 2000;
    Paint();
    UI::Width = width;
    const auto& frame = Platform::Capture::LastFrame();
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame[0].screenRect, (RectF{0, 0, GetParam().width / 2.0f, static_cast<float>(GetParam().height)}));
}

TEST_P(CalculatorPainting, OperatorKeysLightUpGreenAndReleaseClearsTheHighlight) {
    const RectF plus = UI::Coord(*TileOf(calculator, "+"));
    const Vec2 centre = ScreenCentre(*TileOf(calculator, "+"));
    SendEvent(calculator, EventType::MouseDown, centre);
    Paint();
    EXPECT_TRUE(TestSupport::Near(Pixel(centre.x, centre.y), Over(kGreen, kBackground), 3));
    EXPECT_TRUE(TestSupport::Near(Pixel(plus.x - 2, centre.y), Bytes(kBackground), 3));

    SendEvent(calculator, EventType::MouseUp, centre);
    Paint();
    EXPECT_EQ(Platform::Capture::LastFrame().size(), 2u);
    EXPECT_TRUE(TestSupport::Near(Pixel(centre.x, centre.y), Bytes(kBackground), 3));
}

TEST_P(CalculatorPainting, SignAndPercentKeysLightUpWhileHeld) {
    for (const char* legend : {"±", "%"}) {
        const Vec2 centre = ScreenCentre(*TileOf(calculator, legend));
        SendEvent(calculator, EventType::MouseDown, centre);
        Paint();
        EXPECT_TRUE(TestSupport::Near(Pixel(centre.x, centre.y), Over(kPurple, kBackground), 3)) << legend;
        SendEvent(calculator, EventType::MouseUp, centre);
    }
}

// A display text never loses a digit silently: one that fits keeps the
// starting size, a wider one shrinks (to half the size at most) and is drawn
// whole, and one too wide even then shows its newest digits after "...".
TEST_P(CalculatorPainting, WideTextShrinksThenShowsItsEndAfterACutMark) {
    const std::string twentyDigits = "98765432109876543210";
    const std::string thirtyDigits = "123456789012345678901234567890";
    const struct {
        std::string number;
        bool shrinks, cut;
    } cases[] = {{"1234567", false, false}, {twentyDigits, true, false}, {thirtyDigits, true, true}};
    const int fontSize = GetParam().fontSize;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        CalculatorProbe::SetNumber(calculator, c.number);
        Paint();
        const auto frame = Platform::Capture::LastFrame();
        const std::vector<uint8_t> drawn = pixels;
        ASSERT_EQ(frame.size(), 2u);
        const Platform::DrawRecord& label = frame[1];
        if (c.shrinks) {
            EXPECT_LT(label.style.fontSize, fontSize);
            EXPECT_GE(label.style.fontSize, fontSize / 2);
        } else {
            EXPECT_EQ(label.style.fontSize, fontSize);
        }
        if (c.cut) {
            ASSERT_EQ(label.text.rfind("...", 0), 0u) << label.text;
            const std::string tail = label.text.substr(3);
            EXPECT_GE(tail.size(), 20u);
            EXPECT_EQ(c.number.substr(c.number.size() - tail.size()), tail) << "the newest digits are kept";
        } else {
            EXPECT_EQ(label.text, c.number);
        }

        // Every pixel of ink inside the display, the text's end at its right.
        const InkBox ink = FindInk(drawn, session->Width(), session->Height(), {});
        EXPECT_GE(ink.left, display.x);
        EXPECT_LE(ink.right, display.x + display.width);
        EXPECT_GE(ink.top, display.y);
        EXPECT_LE(ink.bottom, display.y + display.height);
        EXPECT_GT(ink.right, display.x + display.width - label.style.fontSize / 4);
        if (c.cut) {
            // The mark's three dots sit on the baseline: low in the text's
            // height, where the digits reach all the way up.
            long markInk = 0, markInkHigh = 0;
            const float digitHeight = static_cast<float>(ink.bottom - ink.top);
            for (int y = ink.top; y <= ink.bottom; ++y)
                for (int x = ink.left; x < ink.left + label.style.fontSize / 2; ++x) {
                    const TestSupport::Rgba pixel = TestSupport::PixelAt(drawn, session->Width(), x, y);
                    if (!TestSupport::Near(pixel, Bytes(kBackground), 24)) {
                        ++markInk;
                        markInkHigh += y < ink.top + digitHeight * 0.6f;
                    }
                }
            EXPECT_GT(markInk, 10);
            EXPECT_EQ(markInkHigh, 0);
            EXPECT_LT(ink.left, display.x + label.style.fontSize) << "the cut text fills the display";
        }

        // The newest digit is in view: changing it changes pixels at the
        // text's right end and nowhere else.
        std::string changed = c.number;
        changed.back() = changed.back() == '1' ? '7' : '1';
        CalculatorProbe::SetNumber(calculator, changed);
        Paint();
        long changedPixels = 0, changedBeforeTheEnd = 0;
        for (int y = 0; y < session->Height(); ++y)
            for (int x = 0; x < session->Width(); ++x)
                if (!TestSupport::Near(TestSupport::PixelAt(pixels, session->Width(), x, y),
                                       TestSupport::PixelAt(drawn, session->Width(), x, y), 24)) {
                    ++changedPixels;
                    changedBeforeTheEnd += x < display.x + display.width - label.style.fontSize;
                }
        EXPECT_GT(changedPixels, label.style.fontSize);
        EXPECT_EQ(changedBeforeTheEnd, 0);
    }
}

// The display, like the background and the tiles, stretches with the screen.
INSTANTIATE_TEST_SUITE_P(ScreenSizes, CalculatorPainting, ::testing::ValuesIn(kScreenSizes), SizeName);

// The calculator scene as shipped: press 7 on the real keypad, and after the
// release the display shows 7 in its rectangle.
TEST(CalculatorScene, KeypadPictureTakesAPressAndShowsTheDigit) {
    Platform::Session& session = TestSupport::HeadlessSession(1080, 1920);
    Platform::FrameState::SetScreenSize(session.Width(), session.Height());
    RegisterScreenTypes();
    ASSERT_TRUE(session.LoadScene("Game Scene"));
    auto* calculator = dynamic_cast<CALCULATOR*>(session.FindObject("CALCULATOR"));
    ASSERT_NE(calculator, nullptr);
    ASSERT_TRUE(calculator->BackgroundTexture && calculator->AlphaPurpleTexture && calculator->AlphaGreenTexture);

    const Vec2 seven = ScreenCentre(calculator->Tile7Rectangle);
    session.QueueEvent(EventType::MouseDown, seven);
    Platform::Capture::SetEnabled(true);
    session.Step(1.0f / 60);
    const auto held = Platform::Capture::LastFrame();
    const auto heldPixels = session.ReadPixels();
    session.QueueEvent(EventType::MouseUp, {seven.x + 300, seven.y + 300});
    session.Step(1.0f / 60);
    Platform::Capture::SetEnabled(false);
    const auto released = Platform::Capture::LastFrame();
    const auto releasedPixels = session.ReadPixels();

    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[2].texturePath, "UI/Texture/AlphaPurpleTexture");
    EXPECT_EQ(held[2].screenRect, UI::Coord(calculator->Tile7Rectangle));
    ASSERT_EQ(released.size(), 2u);
    EXPECT_EQ(released[1].text, "7");
    EXPECT_EQ(released[1].screenRect, UI::Coord(calculator->NumberRectangle));

    // The highlight changes the key's face while held, and it is gone after.
    const int w = session.Width();
    const auto heldCentre =
        TestSupport::PixelAt(heldPixels, w, static_cast<int>(seven.x) - 60, static_cast<int>(seven.y));
    const auto releasedCentre =
        TestSupport::PixelAt(releasedPixels, w, static_cast<int>(seven.x) - 60, static_cast<int>(seven.y));
    EXPECT_FALSE(TestSupport::Near(heldCentre, releasedCentre, 6));
    // Above the keys, only the display's text changed from "0" to "7", inside its rectangle.
    const RectF display = UI::Coord(calculator->NumberRectangle);
    long changedInside = 0, changedOutside = 0;
    for (int y = 0; y < static_cast<int>(UI::Coord(calculator->TileCRectangle).y); ++y)
        for (int x = 0; x < w; ++x) {
            const auto p = TestSupport::PixelAt(releasedPixels, w, x, y);
            const auto before = TestSupport::PixelAt(heldPixels, w, x, y);
            if (TestSupport::Near(p, before, 24)) continue;  // unchanged between "0" and "7"
            const bool inside =
                x >= display.x && x <= display.x + display.width && y >= display.y && y <= display.y + display.height;
            (inside ? changedInside : changedOutside)++;
        }
    EXPECT_GT(changedInside, 300);
    EXPECT_EQ(changedOutside, 0);
    std::string error;
    EXPECT_TRUE(session.SaveScreenshot(testing::TempDir() + "calculator_seven.png", error)) << error;
}

// Resident memory of this process in KiB, from the kernel's status file.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:" && status >> value) return value;
        status.ignore(1 << 10, '\n');
    }
    return -1;
}

// Drawn for real frame after frame, a headless run must not keep each
// frame's GL work: it used to grow by about 100 KB a frame here.
TEST(CalculatorScene, ALongHeadlessRunStaysFlatInMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer holds freed memory back, so resident memory grows anyway";
#endif
    Platform::Session& session = TestSupport::HeadlessSession(1080, 1920);
    RegisterScreenTypes();
    ASSERT_TRUE(session.LoadScene("Game Scene"));
    constexpr int kWarmUpFrames = 30, kMeasuredFrames = 240;
    for (int frame = 0; frame < kWarmUpFrames; ++frame) session.Step(1.0f / 60);
    const long before = ResidentKiB();
    ASSERT_GT(before, 0);
    for (int frame = 0; frame < kMeasuredFrames; ++frame) session.Step(1.0f / 60);
    EXPECT_LT(ResidentKiB() - before, 4 * 1024) << "KiB grown over " << kMeasuredFrames << " frames";
}

// On every screen shape the shipped display text stays on the display panel:
// a long result typed on the keypad, every pixel of its ink drawn over panel,
// none cut off at the rectangle's left end.
class CalculatorSceneSizes : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(CalculatorSceneSizes, LongResultLiesOnTheDisplayPanel) {
    Platform::Session& session = TestSupport::HeadlessSession(GetParam().width, GetParam().height);
    Platform::FrameState::SetScreenSize(session.Width(), session.Height());
    RegisterScreenTypes();
    ASSERT_TRUE(session.LoadScene("Game Scene"));
    auto* calculator = dynamic_cast<CALCULATOR*>(session.FindObject("CALCULATOR"));
    ASSERT_NE(calculator, nullptr);
    session.Step(1.0f / 60);
    CalculatorProbe::SetNumber(*calculator, "");
    session.Step(1.0f / 60);
    const auto panelOnly = session.ReadPixels();

    CalculatorProbe::SetNumber(*calculator, "0");
    for (const char* legend : {"−", "1", "2", "3", "4", "5", "6", "7", "8", "0", "="}) {
        const Vec2 centre = ScreenCentre(*TileOf(*calculator, legend));
        session.QueueEvent(EventType::MouseDown, centre);
        session.QueueEvent(EventType::MouseUp, centre);
        session.Step(1.0f / 60);
    }
    ASSERT_EQ(CalculatorProbe::Number(*calculator), "-1.234568E+08");
    const auto withText = session.ReadPixels();

    const int w = session.Width();
    const RectF display = UI::Coord(calculator->NumberRectangle);
    const TestSupport::Rgba panel = TestSupport::PixelAt(panelOnly, w, static_cast<int>(display.x + display.width / 2),
                                                         static_cast<int>(display.y + display.height / 2));
    InkBox ink;
    long offPanel = 0;
    for (int y = 0; y < session.Height(); ++y)
        for (int x = 0; x < w; ++x) {
            const auto before = TestSupport::PixelAt(panelOnly, w, x, y);
            if (TestSupport::Near(TestSupport::PixelAt(withText, w, x, y), before, 24)) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            if (!TestSupport::Near(before, panel, 6)) ++offPanel;
        }
    EXPECT_EQ(offPanel, 0);
    // Thirteen characters of a font an eighth of the screen wide: most of the
    // rectangle's width, ending at its right and starting inside it.
    EXPECT_GT(ink.count, GetParam().fontSize * GetParam().fontSize / 2);
    EXPECT_GT(ink.right - ink.left, display.width * 0.9f);
    EXPECT_GT(ink.left, display.x + 1);
    EXPECT_GT(ink.right, display.x + display.width - GetParam().fontSize / 4);
    EXPECT_GT(ink.bottom - ink.top, GetParam().fontSize / 2);
    EXPECT_GE(ink.top, display.y);
    EXPECT_LE(ink.bottom, display.y + display.height);
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, CalculatorSceneSizes, ::testing::ValuesIn(kScreenSizes), SizeName);

}  // namespace
}  // namespace Calculator
