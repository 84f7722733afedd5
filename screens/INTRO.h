#pragma once
// The intro screen: a white background fading in, a red disc pulsing with the
// music's loudness and shedding rings at each peak, the logo, and an arrow
// whose tip flashes. A tap on the arrow or the end of the music fades screen
// and music out and changes to the calculator scene.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Material.h"
#include "platform/core/Mesh.h"
#include "platform/core/Scene.h"
#include "platform/core/Texture.h"
#include "platform/core/Types.h"

namespace Calculator {

using Platform::ColorF;
using Platform::RectF;
using Platform::Vec2;

// The disc at rest, in the drawing space: where the intro draws it, and where
// the tap-to-start view shows it before the intro begins.
inline const Platform::Vec3 kIntroDiscCenter{0, 0.095f, 0};
inline constexpr float kIntroRestingRadius = 0.12f;

class INTRO : public Platform::Behaviour {
public:
    // One ring shed by the disc: it grows, thickens and fades, and is never removed.
    class CIRCLE {
    public:
        CIRCLE(Vec2 center, float size) : Center(center), Size(size) {}
        Vec2 Center;
        float Size;
        float Wide = 0.005f;
        float Color = 0.5f;
    };

    Platform::Texture TolvanLogoTexture;
    // The scene carries the second logo, the eagle and its line; nothing draws them.
    Platform::Texture BraskLogoTexture;
    Platform::Texture EagleTexture;
    Platform::Texture LineTexture;
    RectF TolvanRectangle{0, 0, 100, 100};
    // Moves EaglePosition, which nothing draws at.
    float EagleSpeed = 100;

    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    friend struct IntroProbe;

    void Paint();
    void CreateSunMesh();
    void RenderSunMesh();
    void RenderSunBackdrop();

    // Screen pixels from the top, falling by EagleSpeed per second; nothing draws there.
    float EaglePosition = 0;
    std::vector<CIRCLE> CircleList;
    float AudioAmplitude = 0;
    float AudioDecrementSpeed = 0.5f;
    bool DecrementFlag = false;
    float OldCircleSize = 0;
    float CircleSize = 0;
    float CircleIncrement = 0.2f;
    float Alpha = 0;
    float ColorSpeed = 1;
    bool FlashUpFlag = true;
    Platform::Texture ArrowTexture;
    Platform::Texture ArrowPointTexture;

public:
    RectF ArrowRectangle{0, 0, 100, 100};
    float ArrowAlpha = 1;
    float ArrowFlashSpeed = 10;

private:
    Platform::Mesh SunMesh;
    Platform::Material SunMaterial;
    float Time = 0;

public:
    // The scene carries it; nothing draws it or reads it.
    RectF TimeRectangle{0, 0, 100, 100};
    Vec2 SunCenter{0, 0};
    int SunCount = 12;

private:
    static constexpr int kSpectrumSize = 256;
    std::array<float, kSpectrumSize> Spectrum{};
};

void RegisterIntroScreen();

}  // namespace Calculator
