#pragma once
// The one table of the keypad: every key's place, legend and colour family.
// The picture and the scene's hit areas are both made from it.
#include <string>
#include <vector>

#include "Canvas.h"

namespace Artgen {

// The reference canvas and the pixel size the keypad picture is drawn at.
constexpr float CanvasWidth = 1000.0f;
constexpr float CanvasHeight = 1500.0f;
constexpr int PictureWidth = 1080;
constexpr int PictureHeight = 1920;

struct CanvasRect {
    float x, y, width, height;
};

enum class KeyFamily { Digit, Function, Operator };

// Text legends share a baseline like a line of type; symbols sit centred.
enum class LegendKind { Text, Symbol };

struct Key {
    const char* sceneField;  // the tile's field in the scene file
    std::u32string legend;
    LegendKind legendKind;
    KeyFamily family;
    int row, column, columnSpan;
};

const std::vector<Key>& Keys();  // in the order the scene lists the tiles
CanvasRect KeyRectAt(int row, int column, int columnSpan);
CanvasRect KeyRect(const Key& key);
// The display panel, in canvas units.
CanvasRect DisplayRect();

Box ToPicturePixels(CanvasRect rect);

}  // namespace Artgen
