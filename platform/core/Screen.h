#pragma once
// The phone screen's size and the frame clock.

namespace Platform {

namespace Screen {
int Width();   // pixels
int Height();  // pixels
}  // namespace Screen

namespace Time {
float DeltaTime();   // this frame's duration in seconds
double SinceStart(); // simulated seconds since the app started
long FrameCount();
}  // namespace Time

}  // namespace Platform
