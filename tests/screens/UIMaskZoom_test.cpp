// Masked texture drawing (the quad as captured, and the picture as seen on
// portrait and landscape screens) and rectangle zoom.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Capture.h"
#include "screens/UI.h"
#include "support/TestSupport.h"

namespace Calculator {
namespace {

using Platform::ColorF;
using Platform::RectF;
using Platform::Texture;
using Platform::Vec2;

const std::string kMaskShader = "UI/Shader/MaskShader";

// Texels are given bottom row first; `at(column, rowFromTop)` gives each colour.
template <typename ColourAt>
Texture MakeTexture(int side, ColourAt at) {
    Texture texture = Texture::Create(side, side);
    std::vector<ColorF> texels;
    // Rows are walked upwards so that the first texels pushed are the picture's bottom row: for a
    // side of 8 the first call is at(0, 7) and the last at(7, 0). The callers can then think in
    // rows from the top.
    for (int row = side - 1; row >= 0; --row)
        for (int column = 0; column < side; ++column) texels.push_back(at(column, row));
    texture.SetPixels(texels);
    texture.Apply();
    return texture;
}

// 8 x 8: green, with a red 2 x 2 marker in the top-left corner.
constexpr int kSide = 8;
constexpr ColorF kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1};
// The marker is off centre on both axes, so a flip either way moves it to another corner, where
// the pixel test would notice.
Texture Picture() {
    return MakeTexture(kSide, [](int column, int row) { return column < 2 && row < 2 ? kRed : kGreen; });
}
// Opaque but for its bottom-right quarter.
Texture CornerMask() {
    // Only alpha varies, and the colour stays white throughout. With a side of 8 the clear texels
    // are columns 4 to 7 of rows 4 to 7, counted from the top.
    return MakeTexture(kSide, [](int column, int row) {
        return ColorF{1, 1, 1, column >= kSide / 2 && row >= kSide / 2 ? 0.0f : 1.0f};
    });
}

TEST(UIMask, TheQuadSpansTheRectangleInMinusOneToOneSpace) {
    Platform::Session& session = TestSupport::HeadlessSession(1000, 1500);
    const Texture picture = Picture(), mask = CornerMask();
    Platform::Capture::SetEnabled(true);
    session.RenderFrame([&] { UI::DrawTextureWithMask({0, 0, 500, 750}, picture, mask); });
    // The counts are read after the first frame, which may load the shader and create the material
    // or find them already there from another test. Only the second frame has to leave them
    // unchanged.
    const int shaderLoads = Platform::Stats::ShaderLoads(kMaskShader);
    const int materials = Platform::Stats::MaterialCreations(kMaskShader);
    session.RenderFrame([&] { UI::DrawTextureWithMask({0, 0, 500, 750}, picture, mask); });
    Platform::Capture::SetEnabled(false);
    EXPECT_EQ(Platform::Stats::ShaderLoads(kMaskShader), shaderLoads) << "the second draw loads nothing";
    EXPECT_EQ(Platform::Stats::MaterialCreations(kMaskShader), materials);

    const auto& frame = Platform::Capture::LastFrame();
    // The capture holds the last frame alone, so two frames of one draw each still give one
    // record.
    ASSERT_EQ(frame.size(), 1u);
    const Platform::DrawRecord& quad = frame[0];
    EXPECT_EQ(quad.kind, Platform::DrawKind::Immediate);
    EXPECT_FALSE(quad.skipped);
    EXPECT_EQ(quad.shaderPath, kMaskShader);
    EXPECT_EQ(quad.primitive, Platform::Immediate::Primitive::Quads);
    // The corners go top-left, top-right, bottom-right, bottom-left. On the 1000 x 1500 screen x =
    // 500 becomes 500 / 1000 x 2 - 1 = 0, and y = 750 becomes 0 likewise, with -1 at the top of
    // the screen. The texture's v is 1 at the top, because texel rows start at the bottom.
    const struct {
        Platform::Vec3 position;
        Vec2 uv;
    } expected[] = {{{-1, -1, 0}, {0, 1}}, {{0, -1, 0}, {1, 1}}, {{0, 0, 0}, {1, 0}}, {{-1, 0, 0}, {0, 0}}};
    ASSERT_EQ(quad.vertices.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.vertices[i].position, expected[i].position) << "vertex " << i;
        EXPECT_EQ(quad.vertices[i].uv, expected[i].uv) << "vertex " << i;
    }
    const Platform::CapturedProperty* source = quad.Property("SourceTexture");
    const Platform::CapturedProperty* maskProperty = quad.Property("MaskTexture");
    const Platform::CapturedProperty* matrix = quad.Property("Matrix");
    // A property that isn't found is null, so this has to stop the test before the pointers are
    // used.
    ASSERT_TRUE(source && maskProperty && matrix);
    // Both are made at run time; the pixel test below tells them apart.
    EXPECT_EQ(source->texturePath.rfind("runtime:", 0), 0u);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(maskProperty->texturePath.rfind("runtime:", 0), 0u);
    EXPECT_NE(source->texturePath, maskProperty->texturePath);
    EXPECT_EQ(matrix->value, Platform::Mat4::Identity().m);
    EXPECT_EQ(quad.model, Platform::Mat4::Identity()) << "the matrices are restored at the end";
}

// The canvas rectangle (200, 300, 500, 600) on either screen: the picture
// covers exactly its pixels, the red marker top-left, and the mask's clear
// quarter shows the background.
TEST(UIMask, ThePictureCoversTheRectangleUprightAndIsClearWhereTheMaskIs) {
    const TestSupport::Rgba background{0, 0, 64, 255}, green{0, 255, 0, 255}, red{255, 0, 0, 255};
    const RectF canvasRect{200, 300, 500, 600};
    // Swapping the sides shows up a mapping that confuses width with height or suits only one
    // orientation.
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        Platform::Session& session = TestSupport::HeadlessSession(width, height);
        const Texture picture = Picture(), mask = CornerMask();
        // The clear colour is the background above as fractions, 64 / 255 for blue. Neither
        // picture colour has blue in it, so each visible part of the quad counts as ink.
        session.RenderFrame([&] { UI::DrawTextureWithMask(canvasRect, picture, mask); }, {0, 0, 64 / 255.0f, 1});
        const std::vector<uint8_t> pixels = session.ReadPixels();
        const RectF r = UI::Coord(canvasRect);
        const TestSupport::InkBox ink = TestSupport::FindInk(pixels, width, height, background, 2);
        EXPECT_NEAR(ink.left, r.x, 1);
        // The box's right and bottom are the last inked pixels, so one is added to compare them
        // with the rectangle's far edges. The clear quarter doesn't shrink the box, since the
        // top-right quarter still reaches the right edge and the bottom-left quarter the bottom
        // edge.
        EXPECT_NEAR(ink.right + 1, r.x + r.width, 1);
        EXPECT_NEAR(ink.top, r.y, 1);
        EXPECT_NEAR(ink.bottom + 1, r.y + r.height, 1);
        auto at = [&](float fx, float fy) {  // a point of the rectangle, 0..1 from its top-left
            return TestSupport::PixelAt(pixels, width, static_cast<int>(r.x + fx * r.width),
                                        static_cast<int>(r.y + fy * r.height));
        };
        // The points keep clear of the colour borders, where filtering could blend: the marker
        // ends at 2 / 8 = 0.25 and the clear quarter begins at 0.5.
        EXPECT_TRUE(TestSupport::Near(at(0.1f, 0.1f), red, 2)) << "marker top-left";
        EXPECT_TRUE(TestSupport::Near(at(0.9f, 0.1f), green, 2)) << "top-right";
        EXPECT_TRUE(TestSupport::Near(at(0.1f, 0.9f), green, 2)) << "bottom-left";
        EXPECT_TRUE(TestSupport::Near(at(0.75f, 0.75f), background, 2)) << "clear in the mask's clear quarter";
        EXPECT_TRUE(TestSupport::Near(at(0.9f, 0.9f), background, 2));
    }
}

// The centre is used only by the cases that pass a point to Zoom; the others leave it empty and
// zoom about the rectangle's own centre.
struct ZoomCase {
    Vec2 center;
    RectF rectangle;
    float ratio;
    RectF expected;
};

// Each edge becomes centre + (edge - centre) x ratio. At ratio 2 the left edge is 200 + (100 -
// 200) x 2 = 0 and the top 150 + (100 - 150) x 2 = 50. Ratio 0 collapses the rectangle onto its
// centre, and -1 swaps the edges, so the size comes out negative and is not normalised.
TEST(UIZoom, EdgesMoveFromTheCentreByTheRatio) {
    const RectF r{100, 100, 200, 100};  // centre (200, 150)
    const ZoomCase aboutCentre[] = {
        {{}, r, 2, {0, 50, 400, 200}}, {{}, r, 0.5f, {150, 125, 100, 50}},  {{}, r, 1, r},
        {{}, r, 0, {200, 150, 0, 0}},  {{}, r, -1, {300, 200, -200, -100}},
    };
    for (const ZoomCase& c : aboutCentre) EXPECT_EQ(UI::Zoom(c.rectangle, c.ratio), c.expected) << c.ratio;
    // About the origin the position scales with the size, 100 x 2 = 200. About (200, 150), the
    // rectangle's own centre, the result equals the one above, and about its top-left corner that
    // corner stays put.
    const ZoomCase aboutPoint[] = {
        {{0, 0}, r, 2, {200, 200, 400, 200}},
        {{200, 150}, r, 2, {0, 50, 400, 200}},
        {{100, 100}, r, 0.5f, {100, 100, 100, 50}},
    };
    for (const ZoomCase& c : aboutPoint)
        EXPECT_EQ(UI::Zoom(c.center, c.rectangle, c.ratio), c.expected) << c.center.x << "," << c.center.y;
}

// The size is the scaled far edge less the scaled near one, not width x
// ratio: in floats (0.1 + 0.7) x 3 - 0.1 x 3 is 2.10000014, 0.7 x 3 is 2.09999990.
TEST(UIZoom, SizeComesFromTheScaledFarEdges) {
    const RectF zoomed = UI::Zoom({0, 0}, {0.1f, 0.1f, 0.7f, 0.7f}, 3);
    // The comparison is exact on purpose: a tolerance would accept either way of forming the size.
    EXPECT_EQ(zoomed.width, 2.10000014f);
    EXPECT_EQ(zoomed.height, 2.10000014f);
}

}  // namespace
}  // namespace Calculator
