#include "screens/UI.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Graphics.h"
#include "platform/core/Screen.h"

namespace Calculator {

namespace {
float ScreenWidth() { return static_cast<float>(Platform::Screen::Width()); }
float ScreenHeight() { return static_cast<float>(Platform::Screen::Height()); }

constexpr const char* kBigNumbersTexturePath = "UI/Texture/BigNumbersTexture";
constexpr const char* kNumbersTexturePath = "UI/Texture/NumbersTexture";
constexpr const char* kNumbersTextureBlackPath = "UI/Texture/NumbersTextureBlack";
constexpr const char* kNumbersTextureRedPath = "UI/Texture/NumbersTextureRed";
constexpr const char* kMaskShaderPath = "UI/Shader/MaskShader";

const Platform::PropertyId kSourceTextureProperty = Platform::PropertyToId("SourceTexture");
const Platform::PropertyId kMaskTextureProperty = Platform::PropertyToId("MaskTexture");
const Platform::PropertyId kMatrixProperty = Platform::PropertyToId("Matrix");

// A strip holds the digits 0..9 in ten equal cells of its full height.
constexpr float kDigitCellWidth = 0.1f;

// An empty or destroyed slot asks the platform again at every call; the
// platform reports a failed load once, and looks for the file again under a
// new assets root or GL context. The strips are sampled clamped to the edge,
// so a negative digit's cell, left of u = 0, shows the strip's transparent edge.
void LoadStrip(Platform::Texture& strip, const char* resourcePath) {
    if (strip) return;
    strip = Platform::Texture::Load(resourcePath);
    strip.SetWrapMode(Platform::WrapMode::Clamp);
}

// Sizes come in eighths so that only a few glyph atlases are ever baked.
constexpr int kFitSteps = 8;
constexpr int kSmallestFitStep = kFitSteps / 2;
// Marks the left end of a text that is cut.
const std::string kCutMark = "...";

// Where the character before byte `index` of UTF-8 `text` starts.
std::size_t PreviousCharacter(const std::string& text, std::size_t index) {
    do {
        --index;
    } while (index > 0 && (static_cast<unsigned char>(text[index]) & 0xC0) == 0x80);
    return index;
}

// The longest end of `text` that, after the cut mark, is at most `width`
// wide; the end grows a character at a time from the right.
std::string CutToFit(const std::string& text, int fontSize, float width) {
    std::size_t start = text.size();
    while (start > 0) {
        const std::size_t longer = PreviousCharacter(text, start);
        if (Platform::Gui::TextWidth(kCutMark + text.substr(longer), fontSize) > width) break;
        start = longer;
    }
    return kCutMark + text.substr(start);
}

int DigitCount(int number) {
    int count = 1;
    for (int rest = number; rest > 9; rest /= 10) ++count;
    return count;
}

// Cell indices are 64-bit so that no digit count, however far off, overflows.
void DrawDigit(const Platform::Texture& strip, int digit, const Platform::RectF& area, std::int64_t cell) {
    const Platform::RectF canvasCell{area.x + static_cast<float>(cell) * area.width, area.y, area.width, area.height};
    const Platform::RectF texCoords{static_cast<float>(digit) * kDigitCellWidth, 0, kDigitCellWidth, 1};
    Platform::Gui::DrawTextureWithTexCoords(UI::Coord(canvasCell), strip, texCoords);
}

// Cells 1..N right of `area`, the units digit first.
void DrawDigitRow(Platform::Texture& strip, const char* resourcePath, int number, const Platform::RectF& area) {
    LoadStrip(strip, resourcePath);
    for (std::int64_t cell = DigitCount(number); cell >= 1; --cell, number /= 10)
        DrawDigit(strip, number % 10, area, cell);
}
}  // namespace

float UI::Width = kCanvasWidth;
float UI::Height = kCanvasHeight;
Platform::Texture UI::BigNumbersTexture;
Platform::Texture UI::NumbersTexture;
Platform::Texture UI::NumbersTextureBlack;
Platform::Texture UI::NumbersTextureRed;
Platform::Material UI::MaskMaterial;

bool StrictlyInside(const Platform::Vec2& point, const Platform::RectF& rect) {
    return point.x > rect.x && point.x < rect.x + rect.width && point.y > rect.y && point.y < rect.y + rect.height;
}

// Multiplied first and divided second, so a canvas edge at Width or Height
// lands on the screen edge for any whole-pixel screen size.
Platform::RectF UI::Coord(const Platform::RectF& canvasRect) {
    const float sw = ScreenWidth(), sh = ScreenHeight();
    return {canvasRect.x * sw / Width, canvasRect.y * sh / Height, canvasRect.width * sw / Width,
            canvasRect.height * sh / Height};
}

Platform::Vec2 UI::Coord(const Platform::Vec2& canvasPosition) {
    return {canvasPosition.x * ScreenWidth() / Width, canvasPosition.y * ScreenHeight() / Height};
}

Platform::RectF UI::GetControlRectangle(const Platform::RectF& canvasRect) { return Coord(canvasRect); }

Platform::Vec2 UI::GetControlPosition(const Platform::Vec2& screenPosition) {
    return {Width * (screenPosition.x / ScreenWidth()), Height * (screenPosition.y / ScreenHeight())};
}

bool UI::ControlTest(const Platform::RectF& canvasRect) {
    const Platform::Event& event = Platform::Gui::CurrentEvent();
    const Platform::Vec2 position = GetControlPosition(event.mousePosition);
    return event.type == Platform::EventType::MouseUp && StrictlyInside(position, canvasRect);
}

void UI::DrawTexture(const Platform::RectF& canvasRect, const Platform::Texture& texture) {
    Platform::Gui::DrawTexture(Coord(canvasRect), texture);
}

void UI::Label(const Platform::RectF& canvasRect, const std::string& text, const Platform::TextStyle& style) {
    Platform::Gui::Label(Coord(canvasRect), text, style);
}

void UI::FitLabel(const Platform::RectF& canvasRect, const std::string& text, const Platform::TextStyle& style) {
    const Platform::RectF screenRect = Coord(canvasRect);
    Platform::TextStyle fitted = style;
    for (int step = kFitSteps; step >= kSmallestFitStep; --step) {
        fitted.fontSize = std::max(1, style.fontSize * step / kFitSteps);
        if (Platform::Gui::TextWidth(text, fitted.fontSize) <= screenRect.width) {
            Platform::Gui::Label(screenRect, text, fitted);
            return;
        }
    }
    Platform::Gui::Label(screenRect, CutToFit(text, fitted.fontSize, screenRect.width), fitted);
}

void UI::DrawBigNumber(int number, const Platform::RectF& area) {
    DrawDigitRow(BigNumbersTexture, kBigNumbersTexturePath, number, area);
}

void UI::DrawNumber(int number, const Platform::RectF& area) {
    DrawDigitRow(NumbersTexture, kNumbersTexturePath, number, area);
}

void UI::DrawNumberBlack(int number, const Platform::RectF& area) {
    DrawDigitRow(NumbersTextureBlack, kNumbersTextureBlackPath, number, area);
}

void UI::DrawNumberRed(int number, const Platform::RectF& area) {
    DrawDigitRow(NumbersTextureRed, kNumbersTextureRedPath, number, area);
}

void UI::DrawNumber(int number, int digitCount, const Platform::RectF& area) {
    LoadStrip(NumbersTexture, kNumbersTexturePath);
    const std::int64_t digits = DigitCount(number);
    for (std::int64_t cell = 0; cell < digitCount - digits; ++cell) DrawDigit(NumbersTexture, 0, area, cell);
    for (std::int64_t cell = std::int64_t{digitCount} - 1; cell >= digitCount - digits; --cell, number /= 10)
        DrawDigit(NumbersTexture, number % 10, area, cell);
}

// The quad's positions span -1..1 over the screen in GUI orientation (top
// edge near -1); the shader places them through "Matrix", not the projection.
void UI::DrawTextureWithMask(const Platform::RectF& canvasRect, const Platform::Texture& texture,
                             const Platform::Texture& mask) {
    if (!MaskMaterial) MaskMaterial = Platform::Material(Platform::Shader::Find(kMaskShaderPath));
    MaskMaterial.SetTexture(kSourceTextureProperty, texture);
    MaskMaterial.SetTexture(kMaskTextureProperty, mask);
    MaskMaterial.SetMatrix(kMatrixProperty, Platform::Mat4::Identity());
    MaskMaterial.SetPass(0);

    const Platform::RectF screenRect = Coord(canvasRect);
    const float sw = ScreenWidth(), sh = ScreenHeight();
    const float left = 2 * (screenRect.x / sw) - 1, right = 2 * ((screenRect.x + screenRect.width) / sw) - 1;
    const float top = 2 * (screenRect.y / sh) - 1, bottom = 2 * ((screenRect.y + screenRect.height) / sh) - 1;

    namespace Immediate = Platform::Immediate;
    Immediate::PushMatrix();
    Immediate::LoadOrtho();
    Immediate::Begin(Immediate::Primitive::Quads);
    Immediate::TexCoord(0, 1);
    Immediate::Vertex(left, top, 0);
    Immediate::TexCoord(1, 1);
    Immediate::Vertex(right, top, 0);
    Immediate::TexCoord(1, 0);
    Immediate::Vertex(right, bottom, 0);
    Immediate::TexCoord(0, 0);
    Immediate::Vertex(left, bottom, 0);
    Immediate::End();
    Immediate::PopMatrix();
}

Platform::RectF UI::Zoom(const Platform::RectF& rectangle, float ratio) {
    const Platform::Vec2 center{rectangle.x + rectangle.width * 0.5f, rectangle.y + rectangle.height * 0.5f};
    return Zoom(center, rectangle, ratio);
}

// Width and height come from the scaled far edges, not width x ratio.
Platform::RectF UI::Zoom(const Platform::Vec2& center, const Platform::RectF& rectangle, float ratio) {
    const float x = center.x + (rectangle.x - center.x) * ratio;
    const float y = center.y + (rectangle.y - center.y) * ratio;
    const float right = center.x + (rectangle.x + rectangle.width - center.x) * ratio;
    const float bottom = center.y + (rectangle.y + rectangle.height - center.y) * ratio;
    return {x, y, right - x, bottom - y};
}

}  // namespace Calculator
