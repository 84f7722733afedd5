#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Artwork.h"
#include "KeypadLayout.h"
#include "Shapes.h"

namespace Artgen {

namespace {

const Color ScreenColor = Hex(0x14171F);
const Color DisplayColor = Hex(0x0A0C11);
const Color DisplayFrameColor = Hex(0x2C3242);
const Color DisplayMarkColor = Hex(0x2A6B4C);
const Color LegendColor = Hex(0xF4F6FA);
const Color PurpleHighlight = Hex(0xB08CFF, 0.55f);
const Color GreenHighlight = Hex(0xA6FFC9, 0.55f);

constexpr float KeyCornerRadius = 40.0f;  // pixels
constexpr float DisplayCornerRadius = 36.0f;
constexpr float DisplayFrameHalfWidth = 1.5f;
// The app's mark, small and dim in the display's top-left corner.
constexpr Box DisplayMarkOffsets{40.0f, 36.0f, 120.0f, 76.0f};  // from the panel's top-left
constexpr float DisplayMarkHalfWidth = 2.5f;

// The display text's rectangle inside the panel, in canvas units like the
// tiles. The font is an eighth of the screen width, so the rectangle is wide
// enough for 13 characters ("-1.234568E+08") and tall enough for that font's
// digits even on a landscape screen, where the canvas is squashed in height.
constexpr float NumberHeight = 280.0f;
constexpr float NumberLeftPadding = 24.0f;
constexpr float NumberRightPadding = 36.0f;
constexpr float NumberBottomPadding = 16.0f;

Color FaceColor(KeyFamily family) {
    static const Color faces[] = {
        Hex(0x262B37),  // Digit
        Hex(0x454C5F),  // Function
        Hex(0x1F9D5F),  // Operator
    };
    return faces[static_cast<int>(family)];
}

// Pixels per em; symbols are drawn larger as their strokes are thinner and shorter.
float LegendSize(LegendKind kind) { return kind == LegendKind::Text ? 100.0f : 120.0f; }

void DrawLegend(Canvas& canvas, const Font& font, const Key& key, Box face) {
    const float size = LegendSize(key.legendKind);
    const Point centre{(face.left + face.right) * 0.5f, (face.top + face.bottom) * 0.5f};
    Point pen = PenForCentredInk(font, key.legend, size, centre);
    if (key.legendKind == LegendKind::Text) {
        // Baseline placed so that a digit's height is centred; a point then sits low, as in text.
        const Box digitInk = font.InkBounds(U"0", size);
        pen.y = centre.y - (digitInk.top + digitInk.bottom) * 0.5f;
    }
    font.Draw(canvas, key.legend, pen, size, LegendColor);
}

void DrawDisplay(Canvas& canvas) {
    const Box panel = ToPicturePixels(DisplayRect());
    canvas.Fill(RoundedRect(panel, DisplayCornerRadius), DisplayColor);
    canvas.Fill(Outline(RoundedRect(panel, DisplayCornerRadius), DisplayFrameHalfWidth), DisplayFrameColor);
    const Box mark{panel.left + DisplayMarkOffsets.left, panel.top + DisplayMarkOffsets.top,
                   panel.left + DisplayMarkOffsets.right, panel.top + DisplayMarkOffsets.bottom};
    canvas.Fill(PulseWave(mark, DisplayMarkHalfWidth), DisplayMarkColor);
}

Shape SingleKeyFace(Box face) { return RoundedRect(face, KeyCornerRadius); }

Canvas DrawHighlight(Color color) {
    const Box face = ToPicturePixels(KeyRectAt(0, 0, 1));
    Canvas canvas(static_cast<int>(std::lround(face.right - face.left)),
                  static_cast<int>(std::lround(face.bottom - face.top)));
    const Box whole{0.0f, 0.0f, static_cast<float>(canvas.Width()), static_cast<float>(canvas.Height())};
    canvas.Fill(SingleKeyFace(whole), color);
    return canvas;
}

nlohmann::ordered_json ToJson(float x, float y, float width, float height) {
    return nlohmann::ordered_json::array({x, y, width, height});
}

// Puts every array of numbers on one line, so a rectangle reads as one.
std::string InlineNumberArrays(const std::string& json) {
    std::string out;
    bool inNumberArray = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '[') {
            const size_t close = json.find(']', i);
            inNumberArray = json.find_first_of("[{\"", i + 1) > close;
        } else if (c == ']') {
            inNumberArray = false;
        }
        if (inNumberArray && std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() == ',') {
                out += ' ';
            }
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace

Canvas DrawKeypad(const Fonts& fonts) {
    Canvas canvas(PictureWidth, PictureHeight);
    canvas.Clear(ScreenColor);
    const Box singleFace = ToPicturePixels(KeyRectAt(0, 0, 1));
    DrawDisplay(canvas);
    for (const Key& key : Keys()) {
        const Box face = ToPicturePixels(KeyRect(key));
        // Every face is the single key's face stretched to the key, just as the
        // highlight texture is stretched over it, so that the two always agree.
        canvas.Fill(Stretched(SingleKeyFace(singleFace), singleFace, face), FaceColor(key.family));
        DrawLegend(canvas, fonts.regular, key, face);
    }
    return canvas;
}

Canvas DrawPurpleHighlight() { return DrawHighlight(PurpleHighlight); }
Canvas DrawGreenHighlight() { return DrawHighlight(GreenHighlight); }

std::string GameSceneJson() {
    const CanvasRect panel = DisplayRect();
    const float numberTop = panel.y + panel.height - NumberBottomPadding - NumberHeight;
    const float numberLeft = panel.x + NumberLeftPadding;
    const float numberRight = panel.x + panel.width - NumberRightPadding;

    nlohmann::ordered_json fields;
    fields["BackgroundTexture"] = KeypadTexturePath;
    fields["AlphaPurpleTexture"] = PurpleHighlightPath;
    fields["AlphaGreenTexture"] = GreenHighlightPath;
    fields["NumberRectangle"] = ToJson(numberLeft, numberTop, numberRight - numberLeft, NumberHeight);
    for (const Key& key : Keys()) {
        const CanvasRect tile = KeyRect(key);
        fields[key.sceneField] = ToJson(tile.x, tile.y, tile.width, tile.height);
    }
    const nlohmann::ordered_json scene = {
        {"name", "Game Scene"},
        {"objects", nlohmann::ordered_json::array({{{"name", "Calculator"}, {"type", "CALCULATOR"}, {"fields", fields}}})},
    };
    return InlineNumberArrays(scene.dump(2)) + "\n";
}

}  // namespace Artgen
