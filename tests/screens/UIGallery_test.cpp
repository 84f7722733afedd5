// The UI gallery scene as it is seen: every number style in its row of cells
// and the picture through its two masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Capture.h"
#include "screens/Registration.h"
#include "screens/UI.h"
#include "screens/UI_GALLERY.h"
#include "support/TestSupport.h"

namespace Calculator {
namespace {

using Platform::DrawRecord;
using Platform::RectF;

constexpr int kWidth = 540, kHeight = 960;

struct Page {
    std::vector<DrawRecord> draws;
    std::vector<uint8_t> pixels;
    TestSupport::Rgba At(const RectF& canvasRect, float fx, float fy) const {  // 0..1 across the rectangle
        const RectF r = UI::Coord(canvasRect);
        return TestSupport::PixelAt(pixels, kWidth, static_cast<int>(r.x + fx * r.width),
                                    static_cast<int>(r.y + fy * r.height));
    }
};

// One frame of the scene as the app lists and loads it.
Page Paint() {
    static const bool registered = (RegisterScreenTypes(), true);
    (void)registered;
    Platform::Session& session = TestSupport::HeadlessSession(kWidth, kHeight);
    EXPECT_TRUE(session.LoadScene("UI Gallery"));
    EXPECT_NE(dynamic_cast<UI_GALLERY*>(session.FindObject("UI_GALLERY")), nullptr);
    Platform::Capture::SetEnabled(true);
    session.Step(1.0f / 60);
    Platform::Capture::SetEnabled(false);
    return {Platform::Capture::LastFrame(), session.ReadPixels()};
}

std::vector<const DrawRecord*> DrawsOf(const Page& page, const std::string& texturePath) {
    std::vector<const DrawRecord*> draws;
    for (const DrawRecord& draw : page.draws)
        if (draw.kind == Platform::DrawKind::GuiTexture && draw.texturePath == texturePath) draws.push_back(&draw);
    return draws;
}

TEST(UIGallery, EveryNumberStyleFillsItsRowOfCells) {
    const Page page = Paint();
    const struct {
        const char* strip;
        RectF area;
        int cells;
        int firstCell;
    } rows[] = {
        {"UI/Texture/BigNumbersTexture", UI_GALLERY::kBigNumberArea, 5, 1},
        {"UI/Texture/NumbersTexture", UI_GALLERY::kNumberArea, 10, 1},
        {"UI/Texture/NumbersTextureBlack", UI_GALLERY::kBlackNumberArea, 9, 1},
        {"UI/Texture/NumbersTextureRed", UI_GALLERY::kRedNumberArea, 4, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.strip);
        const std::vector<const DrawRecord*> draws = DrawsOf(page, row.strip);
        std::vector<const DrawRecord*> inRow;
        for (const DrawRecord* draw : draws)
            if (draw->screenRect.y == UI::Coord(row.area).y) inRow.push_back(draw);
        ASSERT_EQ(inRow.size(), static_cast<std::size_t>(row.cells));
        // Drawn from the units digit leftwards, the leading digit in the first cell.
        const RectF leading = UI::Coord({row.area.x + row.area.width, row.area.y, row.area.width, row.area.height});
        EXPECT_EQ(inRow.back()->screenRect, leading);
    }
    // The zero-padded row starts at its area itself.
    const std::vector<const DrawRecord*> normal = DrawsOf(page, "UI/Texture/NumbersTexture");
    std::vector<float> paddedLefts;
    for (const DrawRecord* draw : normal)
        if (draw->screenRect.y == UI::Coord(UI_GALLERY::kPaddedArea).y) paddedLefts.push_back(draw->screenRect.x);
    ASSERT_EQ(paddedLefts.size(), static_cast<std::size_t>(UI_GALLERY::kPaddedDigits));
    EXPECT_EQ(paddedLefts.front(), UI::Coord(UI_GALLERY::kPaddedArea).x);
}

// What a strip cell looks like drawn into a screen rectangle over `background`:
// the strip sampled as the GPU samples it (bilinear, clamped to the edge) at
// every pixel centre, composited "over".
struct StripSampler {
    std::vector<uint32_t> texels;  // bottom row first, bytes R, G, B, A
    int width, height;

    float Channel(int column, int row, int channel) const {
        column = std::clamp(column, 0, width - 1), row = std::clamp(row, 0, height - 1);
        return static_cast<float>((texels[static_cast<std::size_t>(row * width + column)] >> (8 * channel)) & 0xFF);
    }
    TestSupport::Rgba Over(float u, float v, TestSupport::Rgba background) const {
        const float s = u * static_cast<float>(width) - 0.5f, t = v * static_cast<float>(height) - 0.5f;
        const int c0 = static_cast<int>(std::floor(s)), r0 = static_cast<int>(std::floor(t));
        const float fs = s - static_cast<float>(c0), ft = t - static_cast<float>(r0);
        float rgba[4];
        for (int channel = 0; channel < 4; ++channel)
            rgba[channel] = (Channel(c0, r0, channel) * (1 - fs) + Channel(c0 + 1, r0, channel) * fs) * (1 - ft) +
                            (Channel(c0, r0 + 1, channel) * (1 - fs) + Channel(c0 + 1, r0 + 1, channel) * fs) * ft;
        const float a = rgba[3] / 255.0f;
        auto over = [&](float colour, int under) { return static_cast<int>(colour * a + under * (1 - a) + 0.5f); };
        return {over(rgba[0], background.r), over(rgba[1], background.g), over(rgba[2], background.b), 255};
    }
};

// Each digit drawn from the shipped strips matches the strip's own cell for
// the digit the page shows there, pixel for pixel, and has ink.
TEST(UIGallery, EveryDigitShowsItsStripCell) {
    const Page page = Paint();
    const std::string padded = std::to_string(UI_GALLERY::kPaddedNumber);
    const struct {
        const char* strip;
        RectF area;
        std::string shown;
        int firstCell;
    } rows[] = {
        {"UI/Texture/BigNumbersTexture", UI_GALLERY::kBigNumberArea, std::to_string(UI_GALLERY::kBigNumber), 1},
        {"UI/Texture/NumbersTexture", UI_GALLERY::kNumberArea, std::to_string(UI_GALLERY::kNumber), 1},
        {"UI/Texture/NumbersTexture", UI_GALLERY::kPaddedArea,
         std::string(UI_GALLERY::kPaddedDigits - padded.size(), '0') + padded, 0},
        {"UI/Texture/NumbersTextureBlack", UI_GALLERY::kBlackNumberArea, std::to_string(UI_GALLERY::kBlackNumber), 1},
        {"UI/Texture/NumbersTextureRed", UI_GALLERY::kRedNumberArea, std::to_string(UI_GALLERY::kRedNumber), 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.strip);
        const Platform::Texture texture = Platform::Texture::Load(row.strip);
        ASSERT_TRUE(texture);
        const StripSampler sampler{texture.GetPixels32(), texture.Width(), texture.Height()};
        for (std::size_t i = 0; i < row.shown.size(); ++i) {
            const float cell = static_cast<float>(row.firstCell + static_cast<int>(i));
            const RectF r =
                UI::Coord({row.area.x + cell * row.area.width, row.area.y, row.area.width, row.area.height});
            const float cellLeft = static_cast<float>(row.shown[i] - '0') * 0.1f;
            SCOPED_TRACE(testing::Message() << "digit " << row.shown[i] << " at " << r.x << "," << r.y);
            const int left = static_cast<int>(std::ceil(r.x)), right = static_cast<int>(r.x + r.width);
            const int top = static_cast<int>(std::ceil(r.y)), bottom = static_cast<int>(r.y + r.height);
            // Open space follows every row.
            const int lastRight = static_cast<int>(
                UI::Coord(RectF{row.area.x + (row.firstCell + static_cast<float>(row.shown.size())) * row.area.width, 0,
                                0, 0})
                    .x);
            const TestSupport::Rgba background =
                TestSupport::PixelAt(page.pixels, kWidth, lastRight + 4, (top + bottom) / 2);
            long pixels = 0, matching = 0, ink = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    const float u = cellLeft + 0.1f * ((static_cast<float>(x) + 0.5f - r.x) / r.width);
                    const float v = 1 - (static_cast<float>(y) + 0.5f - r.y) / r.height;
                    const TestSupport::Rgba actual = TestSupport::PixelAt(page.pixels, kWidth, x, y);
                    ++pixels;
                    matching += TestSupport::Near(actual, sampler.Over(u, v, background), 8);
                    ink += !TestSupport::Near(actual, background, 24);
                }
            EXPECT_GE(matching, pixels * 99 / 100);
            EXPECT_GT(ink, pixels / 10);
        }
    }
}

// The sunset shows inside each shape and the page's background around it:
// between the star's points, and in the round picture's corners.
TEST(UIGallery, ThePictureShowsThroughAStarAndARoundMask) {
    const Page page = Paint();
    int masked = 0;
    for (const DrawRecord& draw : page.draws)
        if (draw.shaderPath == "UI/Shader/MaskShader") {
            EXPECT_FALSE(draw.skipped);
            ++masked;
        }
    EXPECT_EQ(masked, 2);
    const TestSupport::Rgba background = page.At({0, 0, 1000, 1500}, 0.99f, 0.99f);
    auto isBackground = [&](TestSupport::Rgba pixel) { return TestSupport::Near(pixel, background, 3); };
    for (const RectF& picture : {UI_GALLERY::kStarPicture, UI_GALLERY::kRoundPicture}) {
        EXPECT_FALSE(isBackground(page.At(picture, 0.5f, 0.5f))) << "the centre shows the picture";
        EXPECT_FALSE(isBackground(page.At(picture, 0.5f, 0.1f))) << "the top shows the picture";
        EXPECT_TRUE(isBackground(page.At(picture, 0.03f, 0.03f))) << "the corner is masked";
        EXPECT_TRUE(isBackground(page.At(picture, 0.97f, 0.97f))) << "the corner is masked";
    }
    // Between the star's two upper points, inside the round picture's disc.
    EXPECT_TRUE(isBackground(page.At(UI_GALLERY::kStarPicture, 0.3f, 0.15f)));
    EXPECT_FALSE(isBackground(page.At(UI_GALLERY::kRoundPicture, 0.3f, 0.15f)));
    // The pale sun sits upper left and the hills below: the picture stands upright.
    const TestSupport::Rgba sun = page.At(UI_GALLERY::kRoundPicture, 0.29f, 0.29f);
    EXPECT_GT(sun.r, 240);
    EXPECT_GT(sun.g, 230);
    EXPECT_LT(page.At(UI_GALLERY::kRoundPicture, 0.29f, 0.71f).r, 100) << "hills below, not the sun";
}

}  // namespace
}  // namespace Calculator
