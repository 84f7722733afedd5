#pragma once
// What a screen tells assistive technology about its picture: each frame it
// publishes a few named regions in screen pixels (its buttons, and live text
// such as a display), rebuilt from nothing every frame. The backends mirror
// them for the system's screen reader, the capture records them, and a long
// press on a copyable region copies its text.
#include <string>
#include <vector>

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

}  // namespace Platform
