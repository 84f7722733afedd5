#include "screens/UI.h"

#include "platform/core/Screen.h"

namespace Calculator {

namespace {
float ScreenWidth() { return static_cast<float>(Platform::Screen::Width()); }
float ScreenHeight() { return static_cast<float>(Platform::Screen::Height()); }
}  // namespace

float UI::Width = kCanvasWidth;
float UI::Height = kCanvasHeight;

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

}  // namespace Calculator
