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

// The page's icons: a square source under the art folder drawn at a
// launcher's size into assets/ (the web build ships them beside the page).
struct IconRendition {
    const char* source;  // resource path of the SVG
    const char* output;  // resource path of the PNG
    int side;            // pixels
};

constexpr const char* AppIconPath = "Icon/AppIcon";
// White to every edge, for launchers that cut their own shape (and for the
// home-screen icon of browsers that round it themselves).
constexpr const char* MaskableIconPath = "Icon/AppIconMaskable";

constexpr IconRendition IconRenditions[] = {
    {AppIconPath, "Web/Icon/AppIcon-192", 192},
    {AppIconPath, "Web/Icon/AppIcon-512", 512},
    {MaskableIconPath, "Web/Icon/AppIconMaskable-192", 192},
    {MaskableIconPath, "Web/Icon/AppIconMaskable-512", 512},
    {MaskableIconPath, "Web/Icon/AppleTouchIcon-180", 180},
};

// The calculator scene's file text: its tiles are the key faces of the
// keypad picture (found by id) and its display rectangle the picture's
// "NumberRectangle", all in canvas units.
std::string GameSceneJson(const SvgPicture& keypad);

}  // namespace Artgen
