#pragma once
// What the frame loop sets for the screens to read: screen size, frame time,
// the current GUI event. Only the runtime writes these.
#include "platform/core/Gui.h"

namespace Platform {
namespace FrameState {
void SetScreenSize(int width, int height);
void BeginFrame(float deltaTime);  // sets DeltaTime, advances the clock and frame count
void SetCurrentEvent(const Event& event);
void Reset();  // a new session: clock and frame count back to 0
}  // namespace FrameState
}  // namespace Platform
