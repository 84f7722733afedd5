#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Art.h"

namespace Artgen {

namespace {

constexpr double CanvasWidth = 1000.0;
constexpr double CanvasHeight = 1500.0;
// Scene values are written to a hundredth of a unit, about a hundredth of a
// pixel: that hides the renderer's fixed-point bounds (1/256 pixel) and the
// pixel-to-canvas division's noise.
constexpr double ScenePrecision = 100.0;

// The tiles in the order the scene lists them, each the id of its key face.
constexpr const char* TileFields[] = {
    "Tile0Rectangle",   "Tile1Rectangle",   "Tile2Rectangle",   "Tile3Rectangle",       "Tile4Rectangle",
    "Tile5Rectangle",   "Tile6Rectangle",   "Tile7Rectangle",   "Tile8Rectangle",       "Tile9Rectangle",
    "TileDotRectangle", "TileCRectangle",   "TilePMRectangle",  "TilePercentRectangle", "TileDivRectangle",
    "TileMulRectangle", "TileSubRectangle", "TileAddRectangle", "TileEqualRectangle",
};
constexpr const char* NumberRectangleId = "NumberRectangle";

double Rounded(double value) { return std::round(value * ScenePrecision) / ScenePrecision; }

nlohmann::ordered_json ToJson(double x, double y, double width, double height) {
    return nlohmann::ordered_json::array({Rounded(x), Rounded(y), Rounded(width), Rounded(height)});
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

std::string GameSceneJson(const SvgPicture& keypad) {
    const double toCanvasX = CanvasWidth / keypad.Width(), toCanvasY = CanvasHeight / keypad.Height();
    const auto inCanvasUnits = [&](const PixelRect& r) {
        return ToJson(r.x * toCanvasX, r.y * toCanvasY, r.width * toCanvasX, r.height * toCanvasY);
    };
    nlohmann::ordered_json fields;
    fields["BackgroundTexture"] = KeypadTexturePath;
    fields["AlphaPurpleTexture"] = PurpleHighlightPath;
    fields["AlphaPurpleWideTexture"] = WidePurpleHighlightPath;
    fields["AlphaGreenTexture"] = GreenHighlightPath;
    fields["NumberRectangle"] = inCanvasUnits(keypad.ElementBounds(NumberRectangleId));
    for (const char* tile : TileFields) {
        fields[tile] = inCanvasUnits(keypad.ElementBounds(tile));
    }
    const nlohmann::ordered_json scene = {
        {"name", "Game Scene"},
        {"objects",
         nlohmann::ordered_json::array({{{"name", "Calculator"}, {"type", "CALCULATOR"}, {"fields", fields}}})},
    };
    return InlineNumberArrays(scene.dump(2)) + "\n";
}

}  // namespace Artgen
