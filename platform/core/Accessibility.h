#pragma once
// What a screen tells assistive technology about its picture: each frame it
// publishes a few named regions in screen pixels (its buttons, and live text
// such as a display), rebuilt from nothing every frame. The backends mirror
// them for the system's screen reader, the capture records them, and a long
// press on a copyable region copies its text.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Gui.h"
#include "platform/core/Types.h"

namespace Platform {

enum class AccessibleRole { Button, LiveText };

struct AccessibleRegion {
    std::string name;  // what a screen reader says for it
    AccessibleRole role = AccessibleRole::Button;
    RectF screenRect;
    std::string text;       // live text: what the region shows now
    bool copyable = false;  // its text is what the user copies from the screen

    bool operator==(const AccessibleRegion& other) const {
        return name == other.name && role == other.role && screenRect == other.screenRect && text == other.text &&
               copyable == other.copyable;
    }
};

namespace Accessibility {
// A screen publishes its regions while it paints.
void Publish(AccessibleRegion region);
// The runtime calls these around each frame's repaint.
void BeginFrame();
void EndFrame();
// The regions of the last finished frame.
const std::vector<AccessibleRegion>& Regions();
// The first copyable region of the last finished frame, if any.
const AccessibleRegion* CopyableRegion();
}  // namespace Accessibility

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
