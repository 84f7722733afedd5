#pragma once
// The long press that copies a copyable region's text, and the cue it draws.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Accessibility.h"
#include "platform/core/Gui.h"
#include "platform/core/Types.h"

namespace Platform {

// A press held on a copyable region for kHoldSeconds copies its text, once
// per press, and a "Copied" cue then shows over the region for a moment. A
// press that leaves the region before then copies nothing.
class LongPressCopy {
public:
    static constexpr double kHoldSeconds = 0.5;
    static constexpr double kCueSeconds = 1.0;

    // A pointer event at `now` seconds, against the regions on the screen.
    void OnPointer(EventType type, Vec2 position, double now, const std::vector<AccessibleRegion>& regions);
    // The text to copy, once, when the press has lasted long enough by `now`.
    std::optional<std::string> TakeCopy(double now);
    // Draws the cue while it lasts.
    void PaintCue(double now) const;

private:
    std::optional<AccessibleRegion> pressed_;   // the copyable region held, until copied or let go
    std::optional<AccessibleRegion> released_;  // let go after a long enough hold, not yet copied
    double pressStart_ = 0;
    std::optional<RectF> cueRect_;
    double cueStart_ = 0;
};

}  // namespace Platform
