/*
 * Paints a white view with a logo, a prompt and a pulsing disc, and loads the intro scene on a
 * pointer release. Start prepares the prompt's style, Update adds up the time that sets the disc's
 * size, and OnGUI both handles the release and paints.
 */
#include "screens/TAPTOSTART.h"

#include <cmath>

#include "drawing/GFX.h"
#include "platform/core/Angles.h"
#include "platform/core/Screen.h"
#include "screens/INTRO.h"
#include "screens/UI.h"

namespace Calculator {

namespace {
constexpr const char* kIntroScene = "Intro Scene";
constexpr const char* kPrompt = "tap to start";
constexpr float kBreathDepth = 0.012f;
constexpr float kBreathsPerSecond = 0.5f;
constexpr Platform::ColorF kDiscRed{1, 0, 0, 1};
constexpr Platform::ColorF kPromptRed{0.8f, 0, 0, 1};
// The prompt's letters: a 24th of the screen's width.
constexpr int kFontSizesAcrossScreen = 24;
}  // namespace

void TAPTOSTART::Start() {
    TextStyle = Platform::TextStyle{};
    TextStyle->alignment = Platform::TextAnchor::MiddleCenter;
    TextStyle->textColor = kPromptRed;
}

void TAPTOSTART::Update() { Time += Platform::Time::DeltaTime(); }

void TAPTOSTART::OnGUI() {
    const Platform::EventType type = Platform::Gui::CurrentEvent().type;
    // A release anywhere counts, as the pointer's position is not tested against the logo or the
    // prompt.
    if (type == Platform::EventType::MouseUp) {
        Platform::SceneManager::LoadScene(kIntroScene);
        return;
    }
    if (type != Platform::EventType::Repaint) return;
    Platform::Gui::SetColor({1, 1, 1, 1});
    UI::DrawTexture(UI::kCanvasRectangle, Platform::Gui::WhiteTexture());
    // One breath takes two seconds: at Time 0.5 the sine is 1 and the radius 0.12 + 0.012 = 0.132,
    // at 1.5 it is -1 and the radius 0.108.
    const float breath = std::sin(Time * kBreathsPerSecond * Platform::kTurnFloat);
    Velko::GFX::DrawCircleFill(kIntroDiscCenter, kDiscRed, kIntroRestingRadius + kBreathDepth * breath);
    UI::DrawTexture(LogoRectangle, LogoTexture);
    // The style is empty until Start fills it; until then the view is painted without its prompt.
    if (TextStyle) {
        // The screen can change size while the app runs (a browser's buffer).
        TextStyle->fontSize = Platform::Screen::Width() / kFontSizesAcrossScreen;
        UI::Label(TextRectangle, kPrompt, *TextStyle);
    }
}

void RegisterTapToStartScreen() {
    Platform::ScreenTypes::Register<TAPTOSTART>("TAPTOSTART", {
                                                                  {"LogoTexture", &TAPTOSTART::LogoTexture},
                                                                  {"LogoRectangle", &TAPTOSTART::LogoRectangle},
                                                                  {"TextRectangle", &TAPTOSTART::TextRectangle},
                                                              });
}

}  // namespace Calculator
