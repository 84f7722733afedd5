#pragma once
// The phone screen's size and the frame clock.

namespace Platform {

namespace Screen {
int Width();   // pixels
int Height();  // pixels
}  // namespace Screen

namespace Time {
float DeltaTime();    // this frame's duration in seconds
double SinceStart();  // seconds from the first frame's start to this frame's start
long FrameCount();    // frames begun, this one included
}  // namespace Time

}  // namespace Platform
