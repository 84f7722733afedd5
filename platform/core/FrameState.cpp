#include "platform/core/FrameState.h"

#include "platform/core/Screen.h"

namespace Platform {
namespace {

constexpr int kDefaultScreenWidth = 1080;
constexpr int kDefaultScreenHeight = 1920;

struct State {
    int screenWidth = kDefaultScreenWidth;
    int screenHeight = kDefaultScreenHeight;
    float deltaTime = 0;
    double frameStart = 0;      // start of the current frame
    double nextFrameStart = 0;  // start of the frame after it
    long frameCount = 0;
    Event currentEvent;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

namespace FrameState {

void SetScreenSize(int width, int height) {
    Current().screenWidth = width;
    Current().screenHeight = height;
}

void BeginFrame(float deltaTime) {
    State& state = Current();
    state.deltaTime = deltaTime;
    state.frameStart = state.nextFrameStart;
    state.nextFrameStart += deltaTime;
    ++state.frameCount;
}

void SetCurrentEvent(const Event& event) { Current().currentEvent = event; }

void Reset() {
    State& state = Current();
    const int width = state.screenWidth, height = state.screenHeight;
    state = State{};
    state.screenWidth = width;
    state.screenHeight = height;
}

}  // namespace FrameState

namespace Screen {
int Width() { return Current().screenWidth; }
int Height() { return Current().screenHeight; }
}  // namespace Screen

namespace Time {
float DeltaTime() { return Current().deltaTime; }
double SinceStart() { return Current().frameStart; }
long FrameCount() { return Current().frameCount; }
}  // namespace Time

namespace Gui {
const Event& CurrentEvent() { return Current().currentEvent; }
}  // namespace Gui

}  // namespace Platform
