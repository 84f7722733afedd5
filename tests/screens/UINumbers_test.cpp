// Digit-strip numbers: which strip cell lands in which canvas cell, when the
// strips load, and what the digits look like drawn for real. Fixture strips
// give every digit of every style a colour of its own, so a pixel tells which
// cell of which strip was drawn.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "platform/RenderFixtures.h"
#include "platform/core/Capture.h"
#include "platform/core/Gui.h"
#include "platform/core/Resources.h"
#include "screens/UI.h"
#include "support/TestSupport.h"

namespace Calculator {
namespace {

using Platform::DrawRecord;
using Platform::RectF;
using TestSupport::Rgba;

enum Style { Big, Normal, Black, Red, kStyleCount };
const std::array<std::string, kStyleCount> kStripPaths{"UI/Texture/BigNumbersTexture", "UI/Texture/NumbersTexture",
                                                       "UI/Texture/NumbersTextureBlack",
                                                       "UI/Texture/NumbersTextureRed"};
const std::array<std::function<void(int, const RectF&)>, kStyleCount> kDrawStyle{
    UI::DrawBigNumber, [](int number, const RectF& area) { UI::DrawNumber(number, area); }, UI::DrawNumberBlack,
    UI::DrawNumberRed};

// Fixture strip: ten cells of kCellTexels x kCellTexels, each a flat colour
// with a transparent column at either side, so the strip's outer columns are
// transparent as the shipped strips' are.
constexpr int kCellTexels = 8;
Rgba CellColour(int style, int digit) { return {20 + 25 * digit, 250 - 25 * digit, 40 + 60 * style, 255}; }

void WriteStrip(const std::filesystem::path& file, int style) {
    constexpr int kWidth = 10 * kCellTexels;
    std::vector<uint8_t> rgba(static_cast<std::size_t>(kWidth * kCellTexels) * 4, 0);
    for (int y = 0; y < kCellTexels; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int column = x % kCellTexels;
            if (column == 0 || column == kCellTexels - 1) continue;
            const Rgba c = CellColour(style, x / kCellTexels);
            uint8_t* texel = &rgba[static_cast<std::size_t>(y * kWidth + x) * 4];
            texel[0] = static_cast<uint8_t>(c.r), texel[1] = static_cast<uint8_t>(c.g);
            texel[2] = static_cast<uint8_t>(c.b), texel[3] = static_cast<uint8_t>(c.a);
        }
    ASSERT_TRUE(stbi_write_png(file.c_str(), kWidth, kCellTexels, 4, rgba.data(), kWidth * 4)) << file;
}

// On a 1000 x 1500 screen canvas units are pixels, so the capture shows the
// canvas cells themselves.
constexpr int kScreenWidth = 1000, kScreenHeight = 1500;
constexpr RectF kArea{100, 200, 40, 60};

class UINumbers : public testing::Test {
protected:
    static void SetUpTestSuite() {
        fixtures_ = std::filesystem::temp_directory_path() / ("ui_number_strips_" + std::to_string(::getpid()));
        std::filesystem::create_directories(fixtures_ / "UI" / "Texture");
        for (int style = 0; style < kStyleCount; ++style) WriteStrip(fixtures_ / (kStripPaths[style] + ".png"), style);
        std::filesystem::create_directories(EmptyRoot());
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(fixtures_); }
    static std::filesystem::path EmptyRoot() { return fixtures_ / "empty"; }

    void SetUp() override {
        TestSupport::HeadlessSession(kScreenWidth, kScreenHeight);
        previousRoot_ = Platform::Resources::Root();
        ForgetStrips();
    }
    // Whatever strips this test loaded go, so that other tests load their own.
    void TearDown() override {
        ForgetStrips();
        Platform::Resources::SetRoot(previousRoot_);
    }
    static void ForgetStrips() {
        Platform::Resources::SetRoot(fixtures_.string());
        for (const std::string& path : kStripPaths) Platform::Texture::Load(path).Destroy();
    }

    static std::vector<DrawRecord> Capture(const std::function<void()>& paint) {
        Platform::Capture::SetEnabled(true);
        TestSupport::HeadlessSession(kScreenWidth, kScreenHeight).RenderFrame(paint);
        Platform::Capture::SetEnabled(false);
        return Platform::Capture::LastFrame();
    }

    static std::filesystem::path fixtures_;
    std::string previousRoot_;
};
std::filesystem::path UINumbers::fixtures_;

// The strip cell of digit d starts at d x 0.1 formed in single precision; the
// product in double of two floats is exact, so rounding it once gives it.
float CellLeft(int digit) { return static_cast<float>(static_cast<double>(digit) * static_cast<double>(0.1f)); }

struct Digit {
    int digit;
    float x;
};

struct PlacementCase {
    const char* name;
    std::function<void()> draw;
    std::vector<Digit> digits;  // in drawing order
};

TEST_F(UINumbers, EachDigitTakesItsStripCellIntoItsCanvasCell) {
    const PlacementCase cases[] = {
        {"0", [] { UI::DrawNumber(0, kArea); }, {{0, 140}}},
        {"205", [] { UI::DrawNumber(205, kArea); }, {{5, 220}, {0, 180}, {2, 140}}},
        {"10", [] { UI::DrawNumber(10, kArea); }, {{0, 180}, {1, 140}}},
        {"-123 counts one digit", [] { UI::DrawNumber(-123, kArea); }, {{-3, 140}}},
        {"7 in 3 digits", [] { UI::DrawNumber(7, 3, kArea); }, {{0, 100}, {0, 140}, {7, 180}}},
        {"12345 in 3 digits",
         [] { UI::DrawNumber(12345, 3, kArea); },
         {{5, 180}, {4, 140}, {3, 100}, {2, 60}, {1, 20}}},
        {"5 in 0 digits", [] { UI::DrawNumber(5, 0, kArea); }, {{5, 60}}},
        {"0 in 1 digit", [] { UI::DrawNumber(0, 1, kArea); }, {{0, 100}}},
        // The cell index, one below the lowest int, must not overflow.
        {"5 in the lowest digit count",
         [] { UI::DrawNumber(5, -2147483647 - 1, kArea); },
         {{5, 100 + -2147483648.0f * 40}}},
    };
    const Platform::ColorF tint{0.25f, 0.5f, 1, 0.75f};
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DrawRecord> draws = Capture([&] {
            Platform::Gui::SetColor(tint);
            c.draw();
        });
        ASSERT_EQ(draws.size(), c.digits.size());
        for (std::size_t i = 0; i < draws.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "draw " << i);
            const DrawRecord& draw = draws[i];
            EXPECT_EQ(draw.kind, Platform::DrawKind::GuiTexture);
            EXPECT_FALSE(draw.skipped);
            EXPECT_EQ(draw.texturePath, "UI/Texture/NumbersTexture");
            EXPECT_EQ(draw.screenRect, (RectF{c.digits[i].x, 200, 40, 60}));
            EXPECT_EQ(draw.uv, (RectF{CellLeft(c.digits[i].digit), 0, 0.1f, 1}));
            EXPECT_EQ(draw.tint, tint);
        }
    }
}

TEST_F(UINumbers, EveryStyleDrawsFromItsOwnStripAndLoadsItOnce) {
    for (int style = 0; style < kStyleCount; ++style) {
        SCOPED_TRACE(kStripPaths[style]);
        const int loads = Platform::Stats::TextureLoads(kStripPaths[style]);
        const std::vector<DrawRecord> first = Capture([&] { kDrawStyle[style](4096, kArea); });
        const std::vector<DrawRecord> second = Capture([&] { kDrawStyle[style](4096, kArea); });
        EXPECT_EQ(Platform::Stats::TextureLoads(kStripPaths[style]), loads + 1);
        ASSERT_EQ(first.size(), 4u);
        ASSERT_EQ(second.size(), 4u);
        for (const DrawRecord& draw : second) EXPECT_EQ(draw.texturePath, kStripPaths[style]);
        EXPECT_EQ(second[0].screenRect, (RectF{260, 200, 40, 60}));
        EXPECT_EQ(second[0].uv.x, CellLeft(6));
        EXPECT_EQ(second[3].screenRect, (RectF{140, 200, 40, 60}));
        EXPECT_EQ(second[3].uv.x, CellLeft(4));
    }
}

// A destroyed strip is loaded again at the next call; a missing one is
// reported once, drawn as nothing, and loaded as soon as it can be found.
TEST_F(UINumbers, ADestroyedOrMissingStripIsLoadedAgainAtTheNextCall) {
    const std::string& path = kStripPaths[Normal];
    Capture([] { UI::DrawNumber(1, kArea); });
    const int loads = Platform::Stats::TextureLoads(path);
    Platform::Texture::Load(path).Destroy();
    EXPECT_FALSE(Capture([] { UI::DrawNumber(1, kArea); }).at(0).skipped);
    EXPECT_EQ(Platform::Stats::TextureLoads(path), loads + 1);

    Platform::Texture::Load(path).Destroy();
    Platform::Resources::SetRoot(EmptyRoot().string());
    RenderTest::LogRecorder log;
    for (int frame = 0; frame < 3; ++frame) {
        const std::vector<DrawRecord> draws = Capture([] { UI::DrawNumber(1, kArea); });
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_TRUE(draws[0].skipped);
    }
    EXPECT_EQ(log.ErrorsMentioning(path), 1) << "reported once, not every frame";

    Platform::Resources::SetRoot(fixtures_.string());
    EXPECT_FALSE(Capture([] { UI::DrawNumber(1, kArea); }).at(0).skipped);
    EXPECT_EQ(log.errors.size(), 1u);
}

Rgba Tinted(Rgba colour, Platform::ColorF tint) {
    return TestSupport::Bytes({colour.r / 255.0f * tint.r, colour.g / 255.0f * tint.g, colour.b / 255.0f * tint.b,
                               colour.a / 255.0f * tint.a});
}

// Drawn for real: the centre of every cell shows the strip cell's colour
// times the tint; the pixels of that colour stay inside the cell; and a
// negative number, whose strip cell lies left of the strip, shows nothing.
TEST_F(UINumbers, DigitsShowTheirStripCellTintedInsideTheirCell) {
    const Platform::ColorF tint{1, 0.5f, 0.75f, 1};
    const Rgba background{0, 0, 0, 255};
    struct Row {
        int style;
        float y;
        std::function<void(const RectF&)> draw;
        std::vector<int> digits;  // cell by cell from the first drawn
        int firstCell;
    };
    const Row rows[] = {
        {Big, 100, [](const RectF& a) { UI::DrawBigNumber(1234567890, a); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, 1},
        {Normal, 300, [](const RectF& a) { UI::DrawNumber(1234567890, a); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, 1},
        {Black, 500, [](const RectF& a) { UI::DrawNumberBlack(1234567890, a); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, 1},
        {Red, 700, [](const RectF& a) { UI::DrawNumberRed(1234567890, a); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, 1},
        {Normal, 900, [](const RectF& a) { UI::DrawNumber(42, 5, a); }, {0, 0, 0, 4, 2}, 0},
        {Normal, 1100, [](const RectF& a) { UI::DrawNumber(-7, a); }, {}, 1},
        {Red, 1300, [](const RectF& a) { UI::DrawNumberRed(-2147483647 - 1, a); }, {}, 1},
    };
    Platform::Session& session = TestSupport::HeadlessSession(kScreenWidth, kScreenHeight);
    session.RenderFrame([&] {
        Platform::Gui::SetColor(tint);
        for (const Row& row : rows) row.draw({kArea.x, row.y, kArea.width, kArea.height});
    });
    const std::vector<uint8_t> pixels = session.ReadPixels();

    long inkInCells = 0;
    for (const Row& row : rows)
        for (std::size_t i = 0; i < row.digits.size(); ++i) {
            const int left = static_cast<int>(kArea.x + kArea.width * static_cast<float>(row.firstCell + int(i)));
            const int top = static_cast<int>(row.y), right = left + 40, bottom = top + 60;
            const Rgba expected = Tinted(CellColour(row.style, row.digits[i]), tint);
            SCOPED_TRACE(testing::Message() << "style " << row.style << ", cell at " << left << "," << top);
            EXPECT_TRUE(
                TestSupport::Near(TestSupport::PixelAt(pixels, kScreenWidth, left + 20, top + 30), expected, 2));
            // The digit's colour, looked for a cell's width either side (where
            // that cell shows another digit), lies in its cell.
            auto sameAs = [&](std::size_t j) { return j < row.digits.size() && row.digits[j] == row.digits[i]; };
            const int from = sameAs(i - 1) ? left : left - 40, to = sameAs(i + 1) ? right : right + 40;
            TestSupport::InkBox box;
            for (int y = top - 20; y < bottom + 20; ++y)
                for (int x = from; x < to; ++x) {
                    if (!TestSupport::Near(TestSupport::PixelAt(pixels, kScreenWidth, x, y), expected, 2)) continue;
                    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                }
            EXPECT_GE(box.left, left);
            EXPECT_LT(box.right, right);
            EXPECT_EQ(box.top, top);
            EXPECT_EQ(box.bottom, bottom - 1);
            EXPECT_GT(box.right - box.left, 20) << "most of the cell's width";
        }
    // Nothing but the cells: a drawn row covers its cells and no more, and
    // the negative numbers' rows are empty.
    for (const Row& row : rows) {
        const RectF cells{kArea.x + kArea.width * static_cast<float>(row.firstCell), row.y,
                          kArea.width * static_cast<float>(row.digits.size()), kArea.height};
        for (int y = static_cast<int>(row.y) - 10; y < row.y + 70; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                const bool inside =
                    x >= cells.x && x < cells.x + cells.width && y >= cells.y && y < cells.y + cells.height;
                const bool ink = !TestSupport::Near(TestSupport::PixelAt(pixels, kScreenWidth, x, y), background, 2);
                if (ink && !inside) ADD_FAILURE() << "ink outside the cells at " << x << "," << y;
                inkInCells += ink && inside;
            }
    }
    EXPECT_GT(inkInCells, 0);
}

}  // namespace
}  // namespace Calculator
