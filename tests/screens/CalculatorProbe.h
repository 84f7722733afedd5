#pragma once
// Test access to the calculator screen's private state, and a driver that
// presses keys through its event handling as a pointer would.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/FrameState.h"
#include "platform/core/Gui.h"
#include "screens/CALCULATOR.h"
#include "screens/UI.h"

namespace Calculator {

struct CalculatorProbe {
    using OPERATION = CALCULATOR::OPERATION;
    using BUTTONSTATE = CALCULATOR::BUTTONSTATE;

    static const std::string& Number(const CALCULATOR& c) { return c.Number; }
    static float Variable(const CALCULATOR& c) { return c.Variable; }
    static OPERATION Operation(const CALCULATOR& c) { return c.Operation; }
    static BUTTONSTATE ButtonState(const CALCULATOR& c) { return c.ButtonState; }
    static bool ClearFlag(const CALCULATOR& c) { return c.ClearFlag; }
    static bool DotFlag(const CALCULATOR& c) { return c.DotFlag; }
    static bool NullFlag(const CALCULATOR& c) { return c.NullFlag; }
    static const std::optional<Platform::TextStyle>& GuiStyle(const CALCULATOR& c) { return c.GuiStyle; }
    static void SetNumber(CALCULATOR& c, const std::string& text) { c.Number = text; }
};

// Sends one GUI event at a screen position to the screen's event handling.
inline void SendEvent(CALCULATOR& calculator, Platform::EventType type, Platform::Vec2 screenPosition) {
    Platform::FrameState::SetCurrentEvent({type, screenPosition});
    calculator.OnGUI();
}

inline Platform::Vec2 ScreenCentre(const Platform::RectF& canvasRect) {
    return UI::Coord(Platform::Vec2{canvasRect.x + canvasRect.width / 2, canvasRect.y + canvasRect.height / 2});
}

// Every key's tile on a grid of separate squares in canvas units, named by
// the key's legend.
struct KeyLegend {
    const char* legend;
    Platform::RectF CALCULATOR::*tile;
};
inline const std::vector<KeyLegend>& KeyLegends() {
    static const std::vector<KeyLegend> legends = {
        {"0", &CALCULATOR::Tile0Rectangle},     {"1", &CALCULATOR::Tile1Rectangle},
        {"2", &CALCULATOR::Tile2Rectangle},     {"3", &CALCULATOR::Tile3Rectangle},
        {"4", &CALCULATOR::Tile4Rectangle},     {"5", &CALCULATOR::Tile5Rectangle},
        {"6", &CALCULATOR::Tile6Rectangle},     {"7", &CALCULATOR::Tile7Rectangle},
        {"8", &CALCULATOR::Tile8Rectangle},     {"9", &CALCULATOR::Tile9Rectangle},
        {".", &CALCULATOR::TileDotRectangle},   {"C", &CALCULATOR::TileCRectangle},
        {"±", &CALCULATOR::TilePMRectangle},    {"%", &CALCULATOR::TilePercentRectangle},
        {"÷", &CALCULATOR::TileDivRectangle},   {"×", &CALCULATOR::TileMulRectangle},
        {"−", &CALCULATOR::TileSubRectangle},   {"+", &CALCULATOR::TileAddRectangle},
        {"=", &CALCULATOR::TileEqualRectangle},
    };
    return legends;
}

constexpr float kGridTileSize = 200;
constexpr int kGridColumns = 4;
// Tiles below a band at the top of the canvas, leaving room for the display.
constexpr float kGridTop = 400;

inline void LayOutGrid(CALCULATOR& calculator) {
    const auto& legends = KeyLegends();
    for (size_t i = 0; i < legends.size(); ++i) {
        const float column = static_cast<float>(i % kGridColumns), row = static_cast<float>(i / kGridColumns);
        calculator.*legends[i].tile = {column * kGridTileSize + 50, kGridTop + row * kGridTileSize, kGridTileSize - 20,
                                       kGridTileSize - 20};
    }
}

inline const Platform::RectF* TileOf(const CALCULATOR& calculator, const std::string& legend) {
    for (const KeyLegend& key : KeyLegends())
        if (legend == key.legend) return &(calculator.*key.tile);
    return nullptr;
}

}  // namespace Calculator
