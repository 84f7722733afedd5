/*
 * Turns key positions in a fixed table into rectangles, first in canvas units and then in picture
 * pixels. The constants are worked out from the canvas edges inwards, so the keypad hangs from the
 * bottom margin and the display takes the height left above it. A key goes from the table through
 * KeyRect to KeyRectAt, and ToPicturePixels is the separate last step for drawing.
 */
#include "KeypadLayout.h"

namespace Artgen {

namespace {

// Grid in canvas units: 4 columns by 5 rows of keys under the display. The
// key height makes the faces square at the picture's pixel size.
constexpr float SideMargin = 40.0f;
constexpr float ColumnGap = 24.0f;
constexpr float RowGap = 20.0f;
constexpr int ColumnCount = 4;
constexpr int RowCount = 5;
// Three gaps lie between four columns: (1000 - 80 - 72) / 4 = 212 units a key.
constexpr float KeyWidth = (CanvasWidth - 2 * SideMargin - (ColumnCount - 1) * ColumnGap) / ColumnCount;
constexpr float KeyHeight = 178.0f;
constexpr float BottomMargin = 40.0f;
// Measured up from the bottom edge: 1500 - 40 - 5 * 178 - 4 * 20 = 490.
constexpr float KeypadTop = CanvasHeight - BottomMargin - RowCount * KeyHeight - (RowCount - 1) * RowGap;
constexpr float DisplayTop = 50.0f;
constexpr float DisplayBottomGap = 40.0f;

}  // namespace

const std::vector<Key>& Keys() {
    // Built on the first call and shared afterwards, so the returned reference stays valid between
    // calls. The last three numbers are row, column and span; the 0 key spans columns 0 and 1,
    // which is why the dot starts at column 2.
    static const std::vector<Key> keys = {
        {"Tile0Rectangle", U"0", LegendKind::Text, KeyFamily::Digit, 4, 0, 2},
        {"Tile1Rectangle", U"1", LegendKind::Text, KeyFamily::Digit, 3, 0, 1},
        {"Tile2Rectangle", U"2", LegendKind::Text, KeyFamily::Digit, 3, 1, 1},
        {"Tile3Rectangle", U"3", LegendKind::Text, KeyFamily::Digit, 3, 2, 1},
        {"Tile4Rectangle", U"4", LegendKind::Text, KeyFamily::Digit, 2, 0, 1},
        {"Tile5Rectangle", U"5", LegendKind::Text, KeyFamily::Digit, 2, 1, 1},
        {"Tile6Rectangle", U"6", LegendKind::Text, KeyFamily::Digit, 2, 2, 1},
        {"Tile7Rectangle", U"7", LegendKind::Text, KeyFamily::Digit, 1, 0, 1},
        {"Tile8Rectangle", U"8", LegendKind::Text, KeyFamily::Digit, 1, 1, 1},
        {"Tile9Rectangle", U"9", LegendKind::Text, KeyFamily::Digit, 1, 2, 1},
        {"TileDotRectangle", U".", LegendKind::Text, KeyFamily::Digit, 4, 2, 1},
        {"TileCRectangle", U"C", LegendKind::Text, KeyFamily::Function, 0, 0, 1},
        {"TilePMRectangle", U"\u00B1", LegendKind::Symbol, KeyFamily::Function, 0, 1, 1},
        {"TilePercentRectangle", U"%", LegendKind::Text, KeyFamily::Function, 0, 2, 1},
        {"TileDivRectangle", U"\u00F7", LegendKind::Symbol, KeyFamily::Operator, 0, 3, 1},
        {"TileMulRectangle", U"\u00D7", LegendKind::Symbol, KeyFamily::Operator, 1, 3, 1},
        {"TileSubRectangle", U"\u2212", LegendKind::Symbol, KeyFamily::Operator, 2, 3, 1},
        {"TileAddRectangle", U"+", LegendKind::Symbol, KeyFamily::Operator, 3, 3, 1},
        {"TileEqualRectangle", U"=", LegendKind::Symbol, KeyFamily::Operator, 4, 3, 1},
    };
    return keys;
}

CanvasRect KeyRectAt(int row, int column, int columnSpan) {
    // A spanning key also covers the gaps it bridges: span 2 is 2 * 212 + 24 = 448 wide.
    return {SideMargin + column * (KeyWidth + ColumnGap), KeypadTop + row * (KeyHeight + RowGap),
            columnSpan * KeyWidth + (columnSpan - 1) * ColumnGap, KeyHeight};
}

CanvasRect KeyRect(const Key& key) { return KeyRectAt(key.row, key.column, key.columnSpan); }

CanvasRect DisplayRect() {
    return {SideMargin, DisplayTop, CanvasWidth - 2 * SideMargin, KeypadTop - DisplayBottomGap - DisplayTop};
}

Box ToPicturePixels(CanvasRect rect) {
    // The axes scale differently, 1.08 across and 1.28 down, so a 212 by 178 key becomes about 229
    // by 228 pixels. The result holds edges, not a width and height.
    const float scaleX = PictureWidth / CanvasWidth, scaleY = PictureHeight / CanvasHeight;
    return {rect.x * scaleX, rect.y * scaleY, (rect.x + rect.width) * scaleX, (rect.y + rect.height) * scaleY};
}

}  // namespace Artgen
