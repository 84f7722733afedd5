#include "screens/UI_GALLERY.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "drawing/GFX.h"
#include "platform/core/Angles.h"
#include "platform/core/Gui.h"
#include "platform/core/Screen.h"
#include "screens/GALLERY.h"
#include "screens/UI.h"

namespace Calculator {

namespace {
using Platform::ColorF;
using Platform::RectF;

constexpr ColorF kPanel{0.93f, 0.94f, 0.96f, 1};
constexpr ColorF kLightCaption{0.75f, 0.78f, 0.85f, 1};
constexpr ColorF kDarkCaption{0.3f, 0.32f, 0.38f, 1};
// The light panel behind the black and red numbers.
constexpr RectF kPanelRect{30, 625, 940, 365};
constexpr float kCaptionHeight = 50;
constexpr float kCaptionGap = 5;
// Caption text height as a share of the screen height.
constexpr float kCaptionFontShare = 0.02f;

// Texels across the made textures, and samples per texel side for their edges.
constexpr int kPictureSide = 256;
constexpr int kMaskSide = 256;
constexpr int kMaskSamples = 4;
constexpr int kStarPoints = 5;
constexpr float kStarInnerRadius = 0.45f;
constexpr float kShapeRadius = 0.96f;

// Texels for SetPixels (bottom row first), each given its centre in -1..1
// with y up.
std::vector<ColorF> Texels(int side, const std::function<ColorF(float x, float y)>& colourAt) {
    std::vector<ColorF> texels;
    texels.reserve(static_cast<std::size_t>(side * side));
    const float step = 2.0f / static_cast<float>(side);
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            texels.push_back(colourAt(-1 + (static_cast<float>(column) + 0.5f) * step,
                                      -1 + (static_cast<float>(row) + 0.5f) * step));
    return texels;
}

Platform::Texture MakeTexture(int side, const std::function<ColorF(float x, float y)>& colourAt) {
    Platform::Texture texture = Platform::Texture::Create(side, side);
    texture.SetPixels(Texels(side, colourAt));
    texture.Apply();
    return texture;
}

ColorF Mix(const ColorF& a, const ColorF& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// 0 outside, 1 inside, a soft edge `width` wide around distance 0.
float Cover(float signedDistance, float width) { return std::clamp(0.5f - signedDistance / width, 0.0f, 1.0f); }

// A sunset: a warm sky, a sun in the upper left (it shows which way is up)
// and two rows of hills.
ColorF PictureAt(float x, float y) {
    const float edge = 2.0f / kPictureSide;
    ColorF colour = Mix({1, 0.86f, 0.55f, 1}, {0.55f, 0.3f, 0.65f, 1}, std::clamp((y + 0.2f) / 1.2f, 0.0f, 1.0f));
    colour = Mix(colour, {1, 0.97f, 0.82f, 1}, Cover(std::hypot(x + 0.42f, y - 0.42f) - 0.22f, edge));
    const float farHills = -0.05f + 0.12f * std::sin(3.1f * x + 0.8f);
    colour = Mix(colour, {0.32f, 0.42f, 0.55f, 1}, Cover(y - farHills, edge));
    const float nearHills = -0.35f + 0.1f * std::sin(4.3f * x - 1.2f);
    return Mix(colour, {0.16f, 0.45f, 0.3f, 1}, Cover(y - nearHills, edge));
}

// Crossings of a ray to +x with the polygon's edges: odd inside.
bool InsidePolygon(const std::vector<Platform::Vec2>& corners, float x, float y) {
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Platform::Vec2& a = corners[i];
        const Platform::Vec2& b = corners[j];
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

// White, opaque where `inside`, with edges smoothed by sampling each texel
// kMaskSamples x kMaskSamples times.
Platform::Texture MakeMask(const std::function<bool(float x, float y)>& inside) {
    const float texel = 2.0f / kMaskSide;
    return MakeTexture(kMaskSide, [&](float x, float y) {
        int hits = 0;
        for (int i = 0; i < kMaskSamples; ++i)
            for (int j = 0; j < kMaskSamples; ++j)
                hits += inside(x + texel * ((static_cast<float>(i) + 0.5f) / kMaskSamples - 0.5f),
                               y + texel * ((static_cast<float>(j) + 0.5f) / kMaskSamples - 0.5f));
        return ColorF{1, 1, 1, static_cast<float>(hits) / (kMaskSamples * kMaskSamples)};
    });
}

Platform::Texture MakeStarMask() {
    const std::vector<Platform::Vec2> corners = StarRim(kStarPoints, kShapeRadius, kShapeRadius * kStarInnerRadius);
    return MakeMask([corners](float x, float y) { return InsidePolygon(corners, x, y); });
}

Platform::Texture MakeRoundMask() {
    return MakeMask([](float x, float y) { return x * x + y * y < kShapeRadius * kShapeRadius; });
}

// A caption in the band just above a row that starts at `rowTop`.
void Caption(float rowTop, const std::string& text, const ColorF& colour) {
    Platform::TextStyle style;
    style.fontSize = static_cast<int>(static_cast<float>(Platform::Screen::Height()) * kCaptionFontShare);
    style.alignment = Platform::TextAnchor::LowerLeft;
    style.textColor = colour;
    UI::Label({60, rowTop - kCaptionGap - kCaptionHeight, 880, kCaptionHeight}, text, style);
}
}  // namespace

void UI_GALLERY::OnGUI() {
    if (Platform::Gui::CurrentEvent().type != Platform::EventType::Repaint) return;
    if (!Picture) Picture = MakeTexture(kPictureSide, PictureAt);
    if (!StarMask) StarMask = MakeStarMask();
    if (!RoundMask) RoundMask = MakeRoundMask();

    Velko::GFX::ClearScreen(kGalleryBackground);
    Caption(kBigNumberArea.y, "UI.DrawBigNumber(" + std::to_string(kBigNumber) + ")", kLightCaption);
    UI::DrawBigNumber(kBigNumber, kBigNumberArea);
    Caption(kNumberArea.y, "UI.DrawNumber(" + std::to_string(kNumber) + ")", kLightCaption);
    UI::DrawNumber(kNumber, kNumberArea);
    Caption(kPaddedArea.y,
            "UI.DrawNumber(" + std::to_string(kPaddedNumber) + ", " + std::to_string(kPaddedDigits) + " digits)",
            kLightCaption);
    UI::DrawNumber(kPaddedNumber, kPaddedDigits, kPaddedArea);

    Platform::Gui::SetColor(kPanel);
    UI::DrawTexture(kPanelRect, Platform::Gui::WhiteTexture());
    Platform::Gui::SetColor({1, 1, 1, 1});
    Caption(kBlackNumberArea.y, "UI.DrawNumberBlack(" + std::to_string(kBlackNumber) + ")", kDarkCaption);
    UI::DrawNumberBlack(kBlackNumber, kBlackNumberArea);
    Caption(kRedNumberArea.y, "UI.DrawNumberRed(" + std::to_string(kRedNumber) + ")", kDarkCaption);
    UI::DrawNumberRed(kRedNumber, kRedNumberArea);

    Caption(kStarPicture.y, "UI.DrawTextureWithMask: star and round masks", kLightCaption);
    UI::DrawTextureWithMask(kStarPicture, Picture, StarMask);
    UI::DrawTextureWithMask(kRoundPicture, Picture, RoundMask);
}

void RegisterUIGalleryScreen() { Platform::ScreenTypes::Register<UI_GALLERY>("UI_GALLERY", {}); }

}  // namespace Calculator
