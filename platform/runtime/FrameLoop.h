#pragma once
// The frame loop as one step per frame, so that a loop the platform owns
// (desktop, headless) and one the browser drives (web) run frames alike.
#include <vector>

#include "platform/runtime/Session.h"

namespace Platform {

// A stall (a dragged window, a hidden tab, a debugger) must not turn into one
// giant step.
constexpr double kMaxWallClockFrameTime = 0.1;
// Scripted times are decimal text; this absorbs the rounding of frame starts.
constexpr double kScheduleTolerance = 1e-9;

class FrameLoop {
public:
    // `seconds` > 0 ends a real-time loop after that long; scripted event
    // times count from the loop's first frame.
    FrameLoop(Session& session, std::vector<ScriptedEvent> script, double seconds = -1);

    // One frame of `dt` seconds starting `elapsed` seconds into the loop: the
    // scripted events due by then are queued, then the session steps.
    void Frame(double elapsed, float dt);

    // One frame at `now` on a wall clock (seconds, any origin): the pending
    // input, then a frame lasting since the previous one (capped at
    // kMaxWallClockFrameTime; the first lasts one 60th). False, with no frame,
    // once the user has quit or the loop's seconds are over.
    bool Tick(double now);

    // Leaves the time from the last frame to `now` (a hidden page, a paused
    // loop) out of the loop's time: the next frame at `now` lasts one 60th,
    // and scripted times move on with it.
    void SkipPause(double now);

private:
    Session& session_;
    std::vector<ScriptedEvent> script_;
    double seconds_;
    std::size_t nextEvent_ = 0;
    bool started_ = false;
    double start_ = 0;
    double last_ = 0;
};

}  // namespace Platform
