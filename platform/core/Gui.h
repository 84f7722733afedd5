#pragma once
// Immediate-mode GUI: the current event, textures and text labels drawn into
// screen-pixel rectangles (origin top-left, y down), and a global tint.
#include <string>

#include "platform/core/Texture.h"
#include "platform/core/Types.h"

namespace Platform {

enum class EventType { Layout, Repaint, MouseDown, MouseDrag, MouseUp, Other };

struct Event {
    EventType type = EventType::Layout;
    Vec2 mousePosition;  // screen pixels, y down
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Default text: the shipped font at kDefaultFontSize, white, upper-left, clipped
// to its rectangle.
struct TextStyle {
    static constexpr int kDefaultFontSize = 16;
    TextAnchor alignment = TextAnchor::UpperLeft;
    int fontSize = kDefaultFontSize;
    ColorF textColor{1, 1, 1, 1};
    bool clipping = true;
};

namespace Gui {
const Event& CurrentEvent();

void SetColor(const ColorF& tint);
ColorF GetColor();

// Stretched over `screenRect`, alpha-blended, multiplied by the tint.
void DrawTexture(const RectF& screenRect, const Texture& texture);
// Only the part `uv` of the texture (x, y = left, bottom in 0..1; v grows up).
void DrawTextureWithTexCoords(const RectF& screenRect, const Texture& texture, const RectF& uv);
void Label(const RectF& screenRect, const std::string& text, const TextStyle& style);
// How wide, in pixels, the widest line of `text` is drawn at `fontSize`; 0
// when the font cannot be read.
float TextWidth(const std::string& text, int fontSize);

// A 1x1 opaque white texture.
Texture WhiteTexture();
}  // namespace Gui

}  // namespace Platform
