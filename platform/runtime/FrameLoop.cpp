/*
 * Paces a session by a clock, feeding it scripted events as they fall due; Tick derives the
 * elapsed time and step length that Frame uses.
 */
#include "platform/runtime/FrameLoop.h"

#include <algorithm>

namespace Platform {
namespace {

constexpr double kFirstFrameTime = 1.0 / 60;

}  // namespace

FrameLoop::FrameLoop(Session& session, std::vector<ScriptedEvent> script, double seconds)
    : session_(session), script_(std::move(script)), seconds_(seconds) {}

void FrameLoop::Frame(double elapsed, float dt) {
    // nextEvent_ only moves forward, so each event is queued once; several may fall due in one
    // frame.
    for (; nextEvent_ < script_.size() && script_[nextEvent_].time <= elapsed + kScheduleTolerance; ++nextEvent_)
        session_.QueueEvent(script_[nextEvent_].type, script_[nextEvent_].position);
    session_.Step(dt);
}

bool FrameLoop::Tick(double now) {
    if (!session_.PollInput()) return false;
    if (!started_) {
        started_ = true;
        start_ = now;
        last_ = now - kFirstFrameTime;
    }
    const double elapsed = now - start_;
    if (seconds_ > 0 && elapsed >= seconds_) return false;
    const double frameTime = std::clamp(now - last_, 0.0, kMaxWallClockFrameTime);
    last_ = now;
    Frame(elapsed, static_cast<float>(frameTime));
    return true;
}

void FrameLoop::SkipPause(double now) {
    if (!started_) return;
    // With the last frame at 10 and `now` 15, both times move by 5 - 1/60, so the next frame lasts
    // 1/60.
    const double pause = now - last_ - kFirstFrameTime;
    start_ += pause;
    last_ += pause;
}

}  // namespace Platform
