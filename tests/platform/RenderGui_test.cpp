// GUI drawing on the headless screen: textures stretched into pixel
// rectangles with the tint and alpha blending, texture coordinates, bad
// textures, and text labels placed, aligned and clipped in their rectangles.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "RenderFixtures.h"
#include "platform/core/Capture.h"
#include "platform/core/Gui.h"
#include "platform/core/Texture.h"
#include "platform/render/GL.h"

using namespace Platform;
using namespace RenderTest;
using TestSupport::Rgba;

namespace {

Texture SolidTexture(ColorF colour) {
    RenderTest::Screen();
    Texture texture = Texture::Create(4, 4);
    texture.SetPixels(std::vector<ColorF>(16, colour));
    texture.Apply();
    return texture;
}

struct TintCase {
    const char* name;
    ColorF texel;
    ColorF tint;
    ColorF clear;
    ColorF expected;  // texel x tint blended over the clear colour
};

const TintCase kTintCases[] = {
    {"opaque white tinted red", {1, 1, 1, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}},
    {"yellow tinted by half grey", {1, 1, 0, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}, {0.5f, 0.5f, 0, 1}},
    {"half-transparent green over blue", {0, 1, 0, 0.5f}, {1, 1, 1, 1}, {0, 0, 1, 1}, {0, 0.5f, 0.5f, 1}},
    {"tint alpha fades white over black", {1, 1, 1, 1}, {1, 1, 1, 0.25f}, {0, 0, 0, 1}, {0.25f, 0.25f, 0.25f, 1}},
    {"opaque tint over a half-transparent target", {1, 1, 1, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}, {0, 1, 0, 1}},
};

}  // namespace

TEST(GuiTexture, CoversExactlyItsRectangleWithTexelTimesTintBlendedOverTheTarget) {
    const RectF rect{100, 200, 300, 150};
    for (const TintCase& c : kTintCases) {
        // White texels also in the platform's own white texture, which is filled flat.
        std::vector<Texture> textures{SolidTexture(c.texel)};
        if (c.texel == ColorF{1, 1, 1, 1}) textures.push_back(Gui::WhiteTexture());
        for (const Texture& texture : textures) {
            SCOPED_TRACE(std::string(c.name) + (texture == Gui::WhiteTexture() ? " in the platform's white" : ""));
            const auto frame = Paint(
                [&] {
                    Gui::SetColor(c.tint);
                    Gui::DrawTexture(rect, texture);
                },
                c.clear);
            const Rgba expected = Bytes(c.expected);
            EXPECT_EQ(TestSupport::CountNear(frame.pixels, expected, kTolerance), 300L * 150L);
            EXPECT_TRUE(TestSupport::Near(frame.At(100, 200), expected, kTolerance)) << "top-left pixel";
            EXPECT_TRUE(TestSupport::Near(frame.At(399, 349), expected, kTolerance)) << "bottom-right pixel";
            EXPECT_TRUE(TestSupport::Near(frame.At(99, 200), Bytes(c.clear), kTolerance)) << "left of the rectangle";
            EXPECT_TRUE(TestSupport::Near(frame.At(100, 350), Bytes(c.clear), kTolerance)) << "below the rectangle";
        }
    }
}

TEST(GuiTexture, TheFrameStartsWithAWhiteTint) {
    Paint([] { Gui::SetColor({1, 0, 0, 1}); });
    Paint([] { EXPECT_EQ(Gui::GetColor(), (ColorF{1, 1, 1, 1})); });
}

TEST(GuiTexture, LoadedPicturesKeepTheirTopRowAtTheTopAndTexCoordsCountFromTheBottom) {
    RenderTest::Screen();
    RenderTest::FixtureRoot fixtures;
    Texture picture = Texture::Load("Test/Texture/RedOverBlueTexture");  // 2x2: red row over blue row
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.Width(), 2);
    EXPECT_EQ(picture.Path(), "Test/Texture/RedOverBlueTexture");
    EXPECT_EQ(picture.GetPixels32()[0], 0xFFFF0000u) << "texel row 0 is the picture's bottom row (blue)";
    picture.SetFilterMode(FilterMode::Point);
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};

    const auto whole = Paint([&] { Gui::DrawTexture({0, 0, 200, 200}, picture); });
    EXPECT_TRUE(TestSupport::Near(whole.At(100, 50), red, kTolerance));
    EXPECT_TRUE(TestSupport::Near(whole.At(100, 150), blue, kTolerance));

    // v from 0 to 0.5 is the bottom half of the picture: all blue.
    const auto bottomHalf = Paint([&] { Gui::DrawTextureWithTexCoords({0, 0, 200, 200}, picture, {0, 0, 1, 0.5f}); });
    EXPECT_EQ(TestSupport::CountNear(bottomHalf.pixels, blue, kTolerance), 200L * 200L);
}

// The shipped pictures are recompressed into the smallest lossless form,
// often a palette whose alpha sits in a tRNS chunk, at 8 or fewer bits a
// texel. Both fixtures are 3x2: red, half-transparent green, transparent
// blue over white, white, red; the transparent texel keeps its hidden blue.
TEST(GuiTexture, PalettePicturesWithTransparencyLoadToTheirColoursAndAlpha) {
    const Rgba red{255, 0, 0, 255}, white{255, 255, 255, 255}, clear{0, 0, 80, 255};
    const Rgba greenHalfOverClear{0, 128, 40, 255};
    for (const char* path : {"Test/Texture/PaletteAlphaTexture", "Test/Texture/PaletteTwoBitAlphaTexture"}) {
        SCOPED_TRACE(path);
        RenderTest::Screen();
        RenderTest::FixtureRoot fixtures;
        RenderTest::LogRecorder log;
        Texture picture = Texture::Load(path);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(log.errors.empty());
        EXPECT_EQ(picture.GetPixels32(), (std::vector<uint32_t>{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF0000FFu,  // bottom row
                                                                0xFF0000FFu, 0x8000FF00u, 0x00FF0000u}));
        picture.SetFilterMode(FilterMode::Point);

        const auto frame = Paint([&] { Gui::DrawTexture({0, 0, 300, 200}, picture); }, {0, 0, 80.0f / 255, 1});
        EXPECT_TRUE(TestSupport::Near(frame.At(50, 50), red, kTolerance));
        EXPECT_TRUE(TestSupport::Near(frame.At(150, 50), greenHalfOverClear, kTolerance));
        EXPECT_TRUE(TestSupport::Near(frame.At(250, 50), clear, kTolerance)) << "the transparent texel hides its blue";
        EXPECT_TRUE(TestSupport::Near(frame.At(50, 150), white, kTolerance));
        EXPECT_TRUE(TestSupport::Near(frame.At(150, 150), white, kTolerance));
        EXPECT_TRUE(TestSupport::Near(frame.At(250, 150), red, kTolerance));
    }
}

// Texture coordinates left of u = 0 sample the edge column under the default
// clamp (what digit strips rely on for negative digits), and wrap round under
// repeat.
TEST(GuiTexture, TexCoordsOutsideTheTextureClampToTheEdgeUnlessSetToRepeat) {
    RenderTest::Screen();
    Texture strip = Texture::Create(2, 1);  // red column, then blue
    strip.SetPixels({{1, 0, 0, 1}, {0, 0, 1, 1}});
    strip.Apply();
    strip.SetFilterMode(FilterMode::Point);
    const RectF leftOfTheTexture{-0.5f, 0, 0.5f, 1};
    const struct {
        WrapMode mode;
        Rgba expected;
    } cases[] = {{WrapMode::Clamp, {255, 0, 0, 255}}, {WrapMode::Repeat, {0, 0, 255, 255}}};
    for (const auto& c : cases) {
        strip.SetWrapMode(c.mode);
        const auto frame = Paint([&] { Gui::DrawTextureWithTexCoords({0, 0, 100, 100}, strip, leftOfTheTexture); });
        EXPECT_EQ(TestSupport::CountNear(frame.pixels, c.expected, kTolerance), 100L * 100L)
            << (c.mode == WrapMode::Clamp ? "clamp" : "repeat");
    }
}

namespace {

// An 8 x 8 texture, transparent black but for an opaque red square of
// columns and rows 2..5.
constexpr int kFramedSide = 8;
constexpr int kFrameFirst = 2, kFrameEnd = 6;
bool InFramedSquare(int texel) { return texel >= kFrameFirst && texel < kFrameEnd; }

Texture FramedRedSquare() {
    RenderTest::Screen();
    Texture texture = Texture::Create(kFramedSide, kFramedSide);
    std::vector<ColorF> texels;
    for (int row = 0; row < kFramedSide; ++row)
        for (int column = 0; column < kFramedSide; ++column)
            texels.push_back(InFramedSquare(row) && InFramedSquare(column) ? ColorF{1, 0, 0, 1} : ColorF{0, 0, 0, 0});
    texture.SetPixels(texels);
    texture.Apply();
    return texture;
}

// The framed square's red and alpha along one axis at texture coordinate
// `t`, bilinear and clamped to the edge: both are the weight of the square's
// texels, as its transparent texels are black.
float FramedWeight(float t) {
    const float s = t * kFramedSide - 0.5f;
    const int below = static_cast<int>(std::floor(s));
    const float f = s - static_cast<float>(below);
    const auto inside = [](int texel) { return InFramedSquare(std::clamp(texel, 0, kFramedSide - 1)) ? 1.0f : 0.0f; };
    return inside(below) * (1 - f) + inside(below + 1) * f;
}

// Fragments the draw made, counted by the GL.
long FragmentsOf(const std::function<void()>& draw) {
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    draw();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    glDeleteQueries(1, &query);
    return static_cast<long>(samples);
}

}  // namespace

// A texture's fully transparent texels are not drawn: the quad shrinks to
// what bilinear sampling of the others reaches, and the picture keeps the
// soft edge of the whole quad, mirrored or with texture coordinates past the
// texture's edge.
TEST(GuiTexture, TransparentMarginsCostNoFragmentsAndKeepTheBilinearEdge) {
    const Texture framed = FramedRedSquare();
    const struct {
        const char* name;
        RectF rect;
        RectF uv;
    } cases[] = {
        {"whole texture", {100, 100, 80, 80}, {0, 0, 1, 1}},
        {"mirrored", {180, 180, -80, -80}, {0, 0, 1, 1}},
        {"past the edges", {100, 100, 80, 80}, {-0.5f, -0.25f, 2, 1.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        long fragments = 0;
        const auto frame =
            Paint([&] { fragments = FragmentsOf([&] { Gui::DrawTextureWithTexCoords(c.rect, framed, c.uv); }); });
        // Each texel beyond the square is a tenth of the quad's side or less.
        EXPECT_LT(fragments, 80L * 80L * 3 / 4) << "the transparent margins were drawn";
        for (int y = 90; y < 190; ++y) {
            for (int x = 90; x < 190; ++x) {
                // Fractions across the quad from its first corner, top-left unless mirrored.
                const float across = (static_cast<float>(x) + 0.5f - c.rect.x) / c.rect.width;
                const float down = (static_cast<float>(y) + 0.5f - c.rect.y) / c.rect.height;
                const bool covered = across > 0 && across < 1 && down > 0 && down < 1;
                const float u = c.uv.x + across * c.uv.width, v = c.uv.y + (1 - down) * c.uv.height;
                const float weight = covered ? FramedWeight(u) * FramedWeight(v) : 0;
                // Red times alpha, blended over black.
                const Rgba expected = Bytes({weight * weight, 0, 0, 1});
                if (!TestSupport::Near(frame.At(x, y), expected, kTolerance)) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(frame.At(x, y).r) << ", expected "
                                  << int(expected.r);
                    return;
                }
            }
        }
    }
    // A texture with nothing to show makes no fragment at all.
    Texture clear = Texture::Create(4, 4);
    clear.SetPixels(std::vector<ColorF>(16, ColorF{1, 1, 1, 0}));
    clear.Apply();
    long fragments = -1;
    Paint([&] { fragments = FragmentsOf([&] { Gui::DrawTexture({0, 0, 500, 500}, clear); }); });
    EXPECT_EQ(fragments, 0);
}

// Blending is switched off only where it would give the draw's own colour:
// every texel opaque and the tint's alpha at least 1 (a fade that overshoots
// to a little above 1 ends opaque). The pixels are the blended ones.
TEST(GuiTexture, OpaqueTexelsUnderATintAlphaOfOneOrMoreDrawUnblended) {
    RenderTest::Screen();
    Texture almostOpaque = SolidTexture({0, 1, 0, 1});
    std::vector<ColorF> texels(16, ColorF{0, 1, 0, 1});
    texels[5].a = 0.99f;
    almostOpaque.SetPixels(texels);
    almostOpaque.Apply();
    const struct {
        const char* name;
        Texture texture;
        float tintAlpha;
        bool blended;
    } cases[] = {
        {"the platform's white", Gui::WhiteTexture(), 1, false},
        {"the platform's white, a fade's overshoot", Gui::WhiteTexture(), 1 + 1.0f / 60, false},
        {"the platform's white, fading", Gui::WhiteTexture(), 0.999f, true},
        {"opaque texels", SolidTexture({0, 1, 0, 1}), 1, false},
        {"opaque texels, a fade's overshoot", SolidTexture({0, 1, 0, 1}), 1 + 1.0f / 60, false},
        {"opaque texels, fading", SolidTexture({0, 1, 0, 1}), 0.5f, true},
        {"one texel not quite opaque", almostOpaque, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GLboolean blending = GL_FALSE;
        const auto frame = Paint(
            [&] {
                Gui::SetColor({1, 1, 1, c.tintAlpha});
                Gui::DrawTexture({0, 0, 100, 100}, c.texture);
                blending = glIsEnabled(GL_BLEND);
            },
            {0, 0, 1, 0.5f});
        EXPECT_EQ(blending == GL_TRUE, c.blended);
        const float alpha = std::min(c.tintAlpha, 1.0f);
        const ColorF texel = c.texture == Gui::WhiteTexture() ? ColorF{1, 1, 1, 1} : ColorF{0, 1, 0, 1};
        // Over the half-transparent blue target.
        const Rgba expected =
            Bytes({texel.r * alpha, texel.g * alpha, texel.b * alpha + (1 - alpha), alpha + 0.5f * (1 - alpha)});
        EXPECT_TRUE(TestSupport::Near(frame.At(20, 20), expected, kTolerance));
    }
}

// An opaque flat fill over all of the target is made as the target's clear,
// which shades no fragment: the pixels must be those the fill's own draw
// gives, to the byte, for tints between 8-bit steps and past 0 and 1; what
// was drawn before it is gone and what comes after it is drawn over it. The
// same fill one row short of the bottom is drawn as usual and is the reference.
TEST(GuiTexture, AnOpaqueFlatFillOfTheWholeTargetIsItsClearWithTheDrawnFillsPixels) {
    RenderTest::Screen();
    const Texture red = SolidTexture({1, 0, 0, 1}), blue = SolidTexture({0, 0, 1, 1});
    const ColorF tints[] = {
        {1, 1, 1, 1},
        {0.5f, 0.25f, 0.75f, 1},
        {128.5f / 255, 127.49f / 255, 1.5f / 255, 1},
        {1.2f, -0.1f, 0.3f, 1 + 1.0f / 60},
    };
    const RectF beforeRect{100, 100, 200, 200}, afterRect{150, 150, 20, 20};
    const auto fillFrame = [&](const ColorF& tint, const RectF& fill, long& fillFragments) {
        return Paint(
            [&] {
                Gui::DrawTexture(beforeRect, red);
                Gui::SetColor(tint);
                fillFragments = FragmentsOf([&] { Gui::DrawTexture(fill, Gui::WhiteTexture()); });
                Gui::SetColor({1, 1, 1, 1});
                Gui::DrawTexture(afterRect, blue);
            },
            {0, 1, 0, 0.5f});
    };
    constexpr float kWidth = RenderTest::kScreenWidth, kHeight = RenderTest::kScreenHeight;
    for (const ColorF& tint : tints) {
        SCOPED_TRACE(::testing::Message() << "tint " << tint.r << " " << tint.g << " " << tint.b << " " << tint.a);
        long cleared = -1, drawn = -1;
        const auto whole = fillFrame(tint, {-10, -10, kWidth + 20, kHeight + 20}, cleared);
        const auto reference = fillFrame(tint, {0, 0, kWidth, kHeight - 1}, drawn);
        EXPECT_EQ(cleared, 0) << "the whole-target fill was shaded";
        EXPECT_EQ(drawn, static_cast<long>(kWidth) * (static_cast<long>(kHeight) - 1));
        const std::size_t lastRow = static_cast<std::size_t>(kWidth * (kHeight - 1) * 4);
        EXPECT_TRUE(std::equal(reference.pixels.begin(), reference.pixels.begin() + static_cast<long>(lastRow),
                               whole.pixels.begin()))
            << "the cleared fill's pixels differ from the drawn fill's";
        EXPECT_TRUE(TestSupport::Near(whole.At(0, RenderTest::kScreenHeight - 1), whole.At(0, 0), 0))
            << "the bottom row was left out";
        EXPECT_TRUE(TestSupport::Near(whole.At(160, 160), Bytes({0, 0, 1, 1}), 0))
            << "a later draw is not over the fill";
        EXPECT_TRUE(TestSupport::Near(whole.At(120, 120), whole.At(500, 500), 0))
            << "an earlier draw shows through the fill";
    }
}

TEST(GuiTexture, AMissingOrBrokenTextureIsReportedOnceByPathAndDrawsNothing) {
    RenderTest::FixtureRoot fixtures;
    struct Case {
        const char* path;
        const char* reason;
    };
    for (const Case& c :
         {Case{"Test/Texture/MissingTexture", "no file"}, Case{"Test/Texture/NotAPictureTexture", "not a readable PNG"},
          // 334 bytes claiming 16384 x 16384: refused from the header, undecoded.
          Case{"Test/Texture/HugeTexture", "16384x16384 has more than the 16777216 texels a picture may have"},
          // 10 KB for one pixel, whose image data would inflate to 10 MB.
          Case{"Test/Texture/InflatesTooFarTexture", "does not inflate to the 5 bytes its header implies"}}) {
        SCOPED_TRACE(c.path);
        RenderTest::Screen();
        RenderTest::LogRecorder log;
        const Texture first = Texture::Load(c.path);
        const Texture second = Texture::Load(c.path);
        EXPECT_FALSE(first);
        EXPECT_FALSE(second);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(c.path), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find(c.reason), std::string::npos) << log.errors[0];

        Capture::SetEnabled(true);
        const auto frame = Paint([&] { Gui::DrawTexture({0, 0, 500, 500}, first); });
        Capture::SetEnabled(false);
        EXPECT_EQ(TestSupport::CountNear(frame.pixels, kBlack, 0),
                  long(RenderTest::kScreenWidth) * RenderTest::kScreenHeight);
        ASSERT_EQ(Capture::LastFrame().size(), 1u);
        EXPECT_TRUE(Capture::LastFrame()[0].skipped);
    }
}

// Labels ----------------------------------------------------------------------

namespace {

constexpr int kFontSize = 100;

RenderTest::InkBox LabelInk(const RectF& rect, const std::string& text, TextAnchor anchor, bool clipping = true) {
    TextStyle style;
    style.fontSize = kFontSize;
    style.alignment = anchor;
    style.clipping = clipping;
    const auto frame = Paint([&] { Gui::Label(rect, text, style); });
    return FindInk(frame, kBlack);
}

}  // namespace

TEST(GuiLabel, AFontFileInTheAssetsIsNeverParsedSoATruncatedOneChangesNothing) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("font_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Platform/Font");
    const std::string real = *Resources::ReadFile(Resources::Root() + "/Platform/Font/Roboto-Regular.ttf");
    std::ofstream(root / "Platform/Font/Roboto-Regular.ttf", std::ios::binary) << real.substr(0, 200);
    const std::string previous = Resources::Root();
    Resources::SetRoot(root.string());
    RenderTest::LogRecorder log;
    TextStyle style;
    style.fontSize = 77;  // a size no other test bakes
    const auto ink = FindInk(Paint([&] { Gui::Label({0, 0, 1080, 400}, "42", style); }), kBlack);
    Resources::SetRoot(previous);
    std::filesystem::remove_all(root);
    EXPECT_GT(ink.count, 500) << "the label is drawn with the font built into the platform";
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST(GuiLabel, TextIsAlignedInItsRectangleAndStaysInsideIt) {
    const RectF rect{140, 600, 800, 300};
    struct Case {
        TextAnchor anchor;
        const char* name;
    };
    for (const Case& c : {Case{TextAnchor::UpperLeft, "upper left"}, Case{TextAnchor::MiddleCenter, "middle centre"},
                          Case{TextAnchor::LowerRight, "lower right"}}) {
        SCOPED_TRACE(c.name);
        const auto ink = LabelInk(rect, "0123456789", c.anchor);
        ASSERT_GT(ink.count, 2000);
        EXPECT_GE(ink.left, rect.x);
        EXPECT_LT(ink.right, rect.x + rect.width);
        EXPECT_GE(ink.top, rect.y);
        EXPECT_LT(ink.bottom, rect.y + rect.height);
        // Digits are about 0.7 em tall; the font's ascent and descent keep them
        // at most a third of an em from the edge they are anchored to.
        const float reach = 0.35f * kFontSize;
        switch (c.anchor) {
            case TextAnchor::UpperLeft:
                EXPECT_LT(ink.left - rect.x, 0.15f * kFontSize);
                EXPECT_LT(ink.top - rect.y, reach);
                break;
            case TextAnchor::MiddleCenter:
                EXPECT_NEAR(ink.CentreX(), rect.x + rect.width / 2, 3);
                EXPECT_NEAR(ink.CentreY(), rect.y + rect.height / 2, 0.04f * kFontSize) << "digits look centred";
                break;
            default:
                EXPECT_LT(rect.x + rect.width - ink.right, 0.15f * kFontSize);
                EXPECT_LT(rect.y + rect.height - ink.bottom, reach);
                break;
        }
    }
}

TEST(GuiLabel, RightAlignedTextTooWideIsClippedOnTheLeftAndKeepsItsRightEnd) {
    const RectF narrow{300, 800, 400, 160};
    const std::string longText = "12345678901234567890";
    const auto fits = LabelInk(narrow, "7890", TextAnchor::MiddleRight);
    const auto clipped = LabelInk(narrow, longText, TextAnchor::MiddleRight);
    EXPECT_GE(clipped.left, narrow.x);
    EXPECT_LE(clipped.left, narrow.x + 0.1f * kFontSize) << "ink runs into the left edge";
    EXPECT_EQ(clipped.right, fits.right) << "the right end is where a short text ends";
    EXPECT_GE(clipped.top, narrow.y);
    EXPECT_LT(clipped.bottom, narrow.y + narrow.height);

    const auto unclipped = LabelInk(narrow, longText, TextAnchor::MiddleRight, false);
    EXPECT_LT(unclipped.left, narrow.x - kFontSize) << "without clipping the text runs out of the rectangle";
    EXPECT_EQ(unclipped.right, fits.right);
}

TEST(GuiLabel, GlyphsTakeTheTextColourTimesTheTint) {
    TextStyle style;
    style.fontSize = 200;
    style.textColor = {1, 1, 0, 1};
    const auto frame = Paint([&] {
        Gui::SetColor({1, 0.5f, 1, 1});
        Gui::Label({100, 100, 800, 400}, "8", style);
    });
    EXPECT_GT(TestSupport::CountNear(frame.pixels, {255, 128, 0, 255}, kTolerance), 1000)
        << "the inside of the strokes is fully covered";
    long offColour = 0;  // edge pixels too must be a mix of black and the text colour
    for (std::size_t at = 0; at < frame.pixels.size(); at += 4) {
        const int r = frame.pixels[at], g = frame.pixels[at + 1], b = frame.pixels[at + 2];
        offColour += std::abs(2 * g - r) > 3 || b > 1;
    }
    EXPECT_EQ(offColour, 0);
}

TEST(GuiLabel, ANewlineStartsTheNextLineOneLineAdvanceLower) {
    const RectF rect{100, 100, 800, 600};
    const auto one = LabelInk(rect, "1", TextAnchor::UpperLeft);
    const auto two = LabelInk(rect, "1\n1", TextAnchor::UpperLeft);
    EXPECT_EQ(two.top, one.top);
    EXPECT_EQ(two.left, one.left) << "each line starts at the left edge";
    const int advance = two.bottom - one.bottom;
    EXPECT_GT(advance, 1.1f * kFontSize);
    EXPECT_LT(advance, 1.25f * kFontSize);
}

TEST(GuiLabel, TheMinusSignIsDrawnAndUnknownCharactersAreSkipped) {
    const RectF rect{100, 100, 800, 200};
    const auto minus = LabelInk(rect, "\u2212", TextAnchor::MiddleCenter);
    EXPECT_GT(minus.count, 200);
    EXPECT_LT(minus.bottom - minus.top, 0.2f * kFontSize) << "a flat bar";
    const auto skipped = LabelInk(rect, "\u4e2d", TextAnchor::MiddleCenter);
    EXPECT_EQ(skipped.count, 0);
}
