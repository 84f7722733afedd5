#pragma once
// The pictures the app ships, drawn from the SVG files of the same resource
// paths under the art folder, and the scene that places the keypad's parts.
#include <string>

#include "SvgPicture.h"

namespace Artgen {

constexpr const char* KeypadTexturePath = "UI/Texture/KeypadTexture";
constexpr const char* PurpleHighlightPath = "UI/Texture/AlphaPurpleTexture";
constexpr const char* WidePurpleHighlightPath = "UI/Texture/AlphaPurpleWideTexture";
constexpr const char* GreenHighlightPath = "UI/Texture/AlphaGreenTexture";
constexpr const char* GameScenePath = "Scenes/Game.json";

// Every picture artgen draws; the files add ".svg" under the art folder and
// ".png" under assets/.
constexpr const char* PicturePaths[] = {
    KeypadTexturePath,
    PurpleHighlightPath,
    WidePurpleHighlightPath,
    GreenHighlightPath,
    "UI/Texture/BigNumbersTexture",
    "UI/Texture/NumbersTexture",
    "UI/Texture/NumbersTextureBlack",
    "UI/Texture/NumbersTextureRed",
    "Intro/Texture/PulseLogoTexture",
    "Intro/Texture/ArrowTexture",
    "Intro/Texture/ArrowPointTexture",
};

// The calculator scene's file text: its tiles are the key faces of the
// keypad picture (found by id) and its display rectangle the picture's
// "NumberRectangle", all in canvas units.
std::string GameSceneJson(const SvgPicture& keypad);

}  // namespace Artgen
