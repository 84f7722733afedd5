#pragma once
// Screen-space helpers shared by the screens: the reference canvas that every
// texture rectangle and hit area is given in, its mapping to screen pixels,
// plain texture and label drawing at canvas rectangles, numbers drawn from
// digit strips, textures drawn through a mask, and rectangle zoom.
#include <string>

#include "platform/core/Gui.h"
#include "platform/core/Material.h"
#include "platform/core/Texture.h"
#include "platform/core/Types.h"

namespace Calculator {

// True when `point` lies strictly inside `rect`: a point on an edge is
// outside, and a rectangle without area contains nothing.
bool StrictlyInside(const Platform::Vec2& point, const Platform::RectF& rect);

class UI {
public:
    UI() {}

    // The reference canvas, stretched over the whole screen separately in x
    // and y. Read at every mapping, so a change takes effect at once.
    static float Width;
    static float Height;
    // The canvas as the app ships it: Width and Height start at these.
    static constexpr float kCanvasWidth = 1000;
    static constexpr float kCanvasHeight = 1500;
    // The whole canvas as shipped, whatever a caller sets Width and Height to.
    static constexpr Platform::RectF kCanvasRectangle{0, 0, kCanvasWidth, kCanvasHeight};

    // Canvas units to screen pixels; the screen size is read at each call.
    static Platform::RectF Coord(const Platform::RectF& canvasRect);
    static Platform::Vec2 Coord(const Platform::Vec2& canvasPosition);
    static Platform::RectF GetControlRectangle(const Platform::RectF& canvasRect);
    // Screen pixels to canvas units.
    static Platform::Vec2 GetControlPosition(const Platform::Vec2& screenPosition);

    // True for a pointer release strictly inside the canvas rectangle,
    // wherever the press began.
    static bool ControlTest(const Platform::RectF& canvasRect);

    // Stretched over the canvas rectangle under the GUI's current tint.
    static void DrawTexture(const Platform::RectF& canvasRect, const Platform::Texture& texture);
    static void Label(const Platform::RectF& canvasRect, const std::string& text, const Platform::TextStyle& style);
    // A one-line label that never hides a character silently: a text wider
    // than the rectangle is drawn smaller, in eighths of the style's size down
    // to half of it; beyond that only its end is drawn, after a leading "...".
    static void FitLabel(const Platform::RectF& canvasRect, const std::string& text, const Platform::TextStyle& style);

    // Whole numbers from a digit strip (ten equal cells, 0 at the left), one
    // digit per cell of a row of cells the size of `area`, under the GUI tint.
    // The number fills the cells right of `area`, its units digit last; a
    // negative number shows one empty cell.
    static void DrawBigNumber(int number, const Platform::RectF& area);
    static void DrawNumber(int number, const Platform::RectF& area);
    static void DrawNumberBlack(int number, const Platform::RectF& area);
    static void DrawNumberRed(int number, const Platform::RectF& area);
    // Zero-padded to `digitCount` cells starting at `area` itself, right-aligned;
    // a longer number runs on into the cells left of `area`.
    static void DrawNumber(int number, int digitCount, const Platform::RectF& area);

    // `texture` over the canvas rectangle, upright, seen only where `mask` is opaque.
    static void DrawTextureWithMask(const Platform::RectF& canvasRect, const Platform::Texture& texture,
                                    const Platform::Texture& mask);

    // The rectangle scaled by `ratio` about its centre, or about `center`; a
    // negative ratio mirrors it, giving a negative width and height.
    static Platform::RectF Zoom(const Platform::RectF& rectangle, float ratio);
    static Platform::RectF Zoom(const Platform::Vec2& center, const Platform::RectF& rectangle, float ratio);

private:
    // Loaded at the first call that draws with them, and again whenever empty
    // or destroyed.
    static Platform::Texture BigNumbersTexture;
    static Platform::Texture NumbersTexture;
    static Platform::Texture NumbersTextureBlack;
    static Platform::Texture NumbersTextureRed;
    static Platform::Material MaskMaterial;
};

}  // namespace Calculator
