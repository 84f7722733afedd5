#pragma once
// The web page's first view: the intro's white screen, logo and resting red
// disc, breathing gently, with "tap to start" below. Browsers let sound start
// only after a touch, and the intro follows its music, so the tap that
// leaves this view is the one that lets the music play.
#include <optional>

#include "platform/core/Gui.h"
#include "platform/core/Scene.h"
#include "platform/core/Texture.h"
#include "platform/core/Types.h"

namespace Calculator {

class TAPTOSTART : public Platform::Behaviour {
public:
    Platform::Texture LogoTexture;
    Platform::RectF LogoRectangle{0, 0, 100, 100};
    Platform::RectF TextRectangle{0, 0, 100, 100};

    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    float Time = 0;
    std::optional<Platform::TextStyle> TextStyle;
};

void RegisterTapToStartScreen();

}  // namespace Calculator
