// The intro screen. In order:
//   frame           Start, Update (music loudness and rings), OnGUI
//   paint           background, disc, rings, logo, arrow, the fades
//   sun             its mesh of rays and its material's values
//   registration    the scene fields
#include "screens/INTRO.h"

#include <algorithm>
#include <cmath>

#include "drawing/GFX.h"
#include "platform/core/Angles.h"
#include "platform/core/Audio.h"
#include "platform/core/Graphics.h"
#include "platform/core/Gui.h"
#include "platform/core/Screen.h"
#include "screens/UI.h"

namespace Calculator {

namespace {
constexpr const char* kNextScene = "Game Scene";
constexpr const char* kArrowTexturePath = "Intro/Texture/ArrowTexture";
constexpr const char* kArrowPointTexturePath = "Intro/Texture/ArrowPointTexture";
constexpr const char* kSunShaderPath = "Intro/Shader/SunShader";

constexpr float kLoudnessGain = 5;
constexpr float kGrowthThreshold = 0.01f;
constexpr float kRingGrowthFactor = 1.5f;
constexpr float kRingWideningFactor = 0.2f;
constexpr float kRingFadingFactor = -2;
// The white background leaves the lowest hundred canvas units uncovered, in
// the frame's black.
constexpr float kUncoveredBottomHeight = 100;
constexpr RectF kBackgroundRectangle{0, 0, UI::kCanvasWidth, UI::kCanvasHeight - kUncoveredBottomHeight};
constexpr RectF kUncoveredRectangle{0, kBackgroundRectangle.height, UI::kCanvasWidth, kUncoveredBottomHeight};
constexpr ColorF kFrameBlack{0, 0, 0, 1};
constexpr float kSunRayRadius = 1.5f;
// Rays thinner than a pixel add nothing but vertices; the count sizes the mesh.
constexpr int kMaxSunCount = 360;

// The sun turns once every few minutes and glows a little with the music.
constexpr float kSunTurnSpeed = 0.05f;  // radians per second
constexpr float kSunBaseGlow = 0.6f;
constexpr float kSunLoudnessGlow = 12;

const Platform::PropertyId kCenterProperty = Platform::PropertyToId("Center");
const Platform::PropertyId kColorProperty = Platform::PropertyToId("Color");
const Platform::PropertyId kSpinProperty = Platform::PropertyToId("Spin");
const Platform::PropertyId kGlowProperty = Platform::PropertyToId("Glow");
const Platform::PropertyId kUnderProperty = Platform::PropertyToId("Under");
const Platform::PropertyId kUncoveredTopProperty = Platform::PropertyToId("UncoveredTop");

// The background as the screen holds it, which the sun's rays tint: white at
// `alpha` over the frame's black, in the steps of an 8-bit channel.
constexpr float kChannelSteps = 255;
ColorF BackgroundAsStored(float alpha) {
    const float level = std::round(std::clamp(alpha, 0.0f, 1.0f) * kChannelSteps) / kChannelSteps;
    return {level, level, level, 1};
}

ColorF White(float alpha) { return {1, 1, 1, alpha}; }
}  // namespace

void INTRO::Start() {
    ArrowTexture = Platform::Texture::Load(kArrowTexturePath);
    ArrowPointTexture = Platform::Texture::Load(kArrowPointTexturePath);
    SunMaterial = Platform::Material(Platform::Shader::Find(kSunShaderPath));
    EaglePosition = static_cast<float>(Platform::Screen::Height());
    CircleList.clear();
    CreateSunMesh();
}

void INTRO::Update() {
    const float dt = Platform::Time::DeltaTime();
    Time += dt;

    Platform::AudioSource* music = GetAudioSource();
    const bool playing = music != nullptr && music->IsPlaying();
    if (!playing) {
        FlashUpFlag = false;
        if (music != nullptr) music->volume = Alpha;
    } else if (!FlashUpFlag) {
        music->volume = Alpha;
    }

    Platform::AudioListener::GetSpectrumData(Spectrum.data(), kSpectrumSize, 0, Platform::FFTWindow::Rectangular);
    float sum = 0;
    for (float bin : Spectrum) sum += bin;
    AudioAmplitude = std::max(0.0f, sum / static_cast<float>(kSpectrumSize));

    ArrowAlpha += ArrowFlashSpeed * dt;
}

void INTRO::OnGUI() {
    if (Platform::Gui::CurrentEvent().type != Platform::EventType::Repaint) {
        if (UI::ControlTest(ArrowRectangle)) FlashUpFlag = false;
        return;
    }
    Paint();
}

void INTRO::Paint() {
    const float dt = Platform::Time::DeltaTime();

    // The background as the screen would hold it over the frame's black,
    // opaque over the whole screen and the strip black again: an opaque
    // fill of the whole screen costs only a clear.
    Platform::Gui::SetColor(BackgroundAsStored(Alpha));
    UI::DrawTexture(UI::kCanvasRectangle, Platform::Gui::WhiteTexture());
    Platform::Gui::SetColor(kFrameBlack);
    UI::DrawTexture(kUncoveredRectangle, Platform::Gui::WhiteTexture());
    RenderSunBackdrop();

    CircleSize = std::max(CircleSize - AudioDecrementSpeed * dt, kIntroRestingRadius);
    const float radius = CircleSize + AudioAmplitude * kLoudnessGain;
    if (radius < OldCircleSize && DecrementFlag) {
        CircleList.emplace_back(Vec2{kIntroDiscCenter.x, kIntroDiscCenter.y}, radius);
        DecrementFlag = false;
    }
    if (radius > OldCircleSize + kGrowthThreshold) DecrementFlag = true;
    OldCircleSize = radius;

    Velko::GFX::DrawCircleFill(kIntroDiscCenter, ColorF{1, 0, 0, Alpha}, radius);

    for (size_t i = 0; i < CircleList.size(); ++i) {
        CIRCLE& ring = CircleList[i];
        ring.Size += CircleIncrement * kRingGrowthFactor * dt;
        ring.Wide += CircleIncrement * kRingWideningFactor * dt;
        ring.Color += CircleIncrement * kRingFadingFactor * dt;
        Velko::GFX::DrawCircleBar(kIntroDiscCenter, ColorF{1, 0, 0, std::max(0.0f, ring.Color)}, ring.Size - ring.Wide,
                                  ring.Size + ring.Wide);
    }

    Platform::Gui::SetColor(White(Alpha));
    UI::DrawTexture(TolvanRectangle, TolvanLogoTexture);

    if (FlashUpFlag && Alpha < 1) {
        Alpha += ColorSpeed * dt;
    } else if (!FlashUpFlag) {
        if (Alpha > 0)
            Alpha -= ColorSpeed * dt;
        else
            Platform::SceneManager::LoadScene(kNextScene);
    }

    EaglePosition -= EagleSpeed * dt;

    Platform::Gui::SetColor(White(Alpha));
    if (FlashUpFlag) {
        UI::DrawTexture(ArrowRectangle, ArrowTexture);
        const float s = std::sin(ArrowAlpha);
        Platform::Gui::SetColor(White(s * s));
        UI::DrawTexture(ArrowRectangle, ArrowPointTexture);
    }
    Platform::Gui::SetColor(White(1));
}

// The sun sits right over the white background and behind the disc: a pale
// burst of rays that turns slowly and brightens a little with the music, so
// the screen has depth without competing with the red disc and its rings.
void INTRO::RenderSunBackdrop() {
    if (!SunMaterial) return;
    if (!SunMesh) CreateSunMesh();  // its GPU buffers went with a lost context
    SunMaterial.SetFloat(kSpinProperty, Time * kSunTurnSpeed);
    SunMaterial.SetFloat(kGlowProperty, Alpha * (kSunBaseGlow + kSunLoudnessGlow * AudioAmplitude));
    SunMaterial.SetColor(kUnderProperty, BackgroundAsStored(Alpha));
    // Window rows count from the bottom; a row is the background's when its
    // pixel centres lie above the background's lower edge, as the GL fills it.
    const RectF background = UI::Coord(kBackgroundRectangle);
    SunMaterial.SetFloat(kUncoveredTopProperty,
                         static_cast<float>(Platform::Screen::Height()) - (background.y + background.height));
    RenderSunMesh();
}

void INTRO::CreateSunMesh() {
    if (!SunMesh)
        SunMesh = Platform::Mesh::Create("SunMesh");
    else
        SunMesh.Clear();

    const int n = std::clamp(SunCount, 0, kMaxSunCount);
    std::vector<Platform::Vec3> positions(3 * n);
    std::vector<ColorF> colors(3 * n, ColorF{1, 1, 1, 1});
    std::vector<int> indices(3 * n);
    for (int i = 0; i < n; ++i) {
        const float a = (static_cast<float>(2 * i) * Platform::kPiFloat) / static_cast<float>(n);
        const float b = (static_cast<float>(2 * i + 1) * Platform::kPiFloat) / static_cast<float>(n);
        positions[3 * i] = {0, 0, 0};
        positions[3 * i + 1] = {kSunRayRadius * std::sin(a), kSunRayRadius * std::cos(a), 0};
        positions[3 * i + 2] = {kSunRayRadius * std::sin(b), kSunRayRadius * std::cos(b), 0};
        for (int corner = 0; corner < 3; ++corner) indices[3 * i + corner] = 3 * i + corner;
    }
    SunMesh.SetVertices(std::move(positions));
    SunMesh.SetColors(std::move(colors));
    SunMesh.SetIndices(std::move(indices), Platform::MeshTopology::Triangles);
}

void INTRO::RenderSunMesh() {
    SunMaterial.SetVector(kCenterProperty, Platform::Vec4{SunCenter.x, SunCenter.y, 0, 0});
    SunMaterial.SetColor(kColorProperty, ColorF{1, 1, 1, 1});
    SunMaterial.SetPass(0);
    Platform::Graphics::DrawMeshNow(SunMesh, Platform::Mat4::Identity());
}

void RegisterIntroScreen() {
    Platform::ScreenTypes::Register<INTRO>("INTRO", {
                                                        {"TolvanLogoTexture", &INTRO::TolvanLogoTexture},
                                                        {"BraskLogoTexture", &INTRO::BraskLogoTexture},
                                                        {"EagleTexture", &INTRO::EagleTexture},
                                                        {"LineTexture", &INTRO::LineTexture},
                                                        {"TolvanRectangle", &INTRO::TolvanRectangle},
                                                        {"EagleSpeed", &INTRO::EagleSpeed},
                                                        {"ArrowRectangle", &INTRO::ArrowRectangle},
                                                        {"ArrowAlpha", &INTRO::ArrowAlpha},
                                                        {"ArrowFlashSpeed", &INTRO::ArrowFlashSpeed},
                                                        {"TimeRectangle", &INTRO::TimeRectangle},
                                                        {"SunCenter", &INTRO::SunCenter},
                                                        {"SunCount", &INTRO::SunCount, {0, kMaxSunCount}},
                                                    });
}

}  // namespace Calculator
