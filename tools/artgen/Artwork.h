#pragma once
// The pictures the app ships and the scene that places the keypad's parts.
#include <string>

#include "Canvas.h"
#include "Text.h"

namespace Artgen {

// Resource paths, as the scenes name them; the files add ".png" under assets/.
constexpr const char* KeypadTexturePath = "UI/Texture/KeypadTexture";
constexpr const char* PurpleHighlightPath = "UI/Texture/AlphaPurpleTexture";
constexpr const char* GreenHighlightPath = "UI/Texture/AlphaGreenTexture";
constexpr const char* LogoTexturePath = "Intro/Texture/PulseLogoTexture";
constexpr const char* ArrowTexturePath = "Intro/Texture/ArrowTexture";
constexpr const char* ArrowTipTexturePath = "Intro/Texture/ArrowPointTexture";
constexpr const char* GameScenePath = "Scenes/Game.json";

// Pictures drawn from the SVG file of the same path under the art folder.
constexpr const char* SvgPicturePaths[] = {
    "UI/Texture/BigNumbersTexture",
    "UI/Texture/NumbersTexture",
    "UI/Texture/NumbersTextureBlack",
    "UI/Texture/NumbersTextureRed",
};

struct Fonts {
    Font regular;
    Font medium;
};

Canvas DrawKeypad(const Fonts& fonts);
// A held key's overlay, sized to one key face so its corners match at 1:1.
Canvas DrawPurpleHighlight();
Canvas DrawGreenHighlight();
// The scene file text of the calculator screen.
std::string GameSceneJson();

Canvas DrawLogo(const Fonts& fonts);
Canvas DrawArrow();
Canvas DrawArrowTip();

// The app's mark: a flat line with one heartbeat spike, fitted to `box`.
Shape PulseWave(Box box, float halfWidth);

}  // namespace Artgen
