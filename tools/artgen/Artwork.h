#pragma once
// The pictures the app ships and the scene that places the keypad's parts.
#include <string>

#include "Canvas.h"
#include "Text.h"

namespace Artgen {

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
