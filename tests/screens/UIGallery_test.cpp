// The UI gallery page as it is seen: the picture through its two masks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Capture.h"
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

Page Paint() {
    Platform::Session& session = TestSupport::HeadlessSession(kWidth, kHeight);
    UI_GALLERY gallery;
    Platform::Capture::SetEnabled(true);
    session.RenderFrame([&] { gallery.OnGUI(); });
    Platform::Capture::SetEnabled(false);
    return {Platform::Capture::LastFrame(), session.ReadPixels()};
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
