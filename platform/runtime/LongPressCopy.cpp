/*
 * Follows a press from pointer events to a copied text and then to the cue. OnPointer keeps its
 * own copy of the region under the press, TakeCopy gives its text out once the hold is long
 * enough, and PaintCue draws from the rectangle and time TakeCopy stored. All times must come from
 * one clock. TakeCopy also has to run in frames without events, since a hold can complete while
 * nothing moves.
 */
#include "platform/runtime/LongPressCopy.h"

#include <algorithm>

namespace Platform {
namespace {

// The cue: a dark plate over the middle of the region with white text.
constexpr const char* kCueText = "Copied";
constexpr ColorF kCuePlate{0, 0, 0, 0.7f};
constexpr float kCueHeightShare = 0.4f;  // of the region's height
constexpr float kCueWidthPerHeight = 3.2f;
constexpr float kCueFontShare = 0.5f;  // of the plate's height

// Frame starts are sums of frame times: this absorbs their rounding.
constexpr double kClockTolerance = 1e-9;

bool HeldLongEnough(double pressStart, double now) {
    return now - pressStart >= LongPressCopy::kHoldSeconds - kClockTolerance;
}

bool Inside(const Vec2& point, const RectF& rect) {
    return point.x > rect.x && point.x < rect.x + rect.width && point.y > rect.y && point.y < rect.y + rect.height;
}

}  // namespace

void LongPressCopy::OnPointer(EventType type, Vec2 position, double now, const std::vector<AccessibleRegion>& regions) {
    if (type == EventType::MouseDown) {
        pressed_.reset();
        // The loop does not stop at a match, so where copyable regions overlap the last one listed
        // wins.
        for (const AccessibleRegion& region : regions)
            if (region.copyable && Inside(position, region.screenRect)) pressed_ = region;
        pressStart_ = now;
    } else if (type == EventType::MouseDrag) {
        if (pressed_ && !Inside(position, pressed_->screenRect)) pressed_.reset();
    } else if (type == EventType::MouseUp) {
        // A release on the frame that completes the hold still copies.
        if (pressed_ && HeldLongEnough(pressStart_, now)) {
            released_ = std::move(pressed_);
        }
        // A moved-from optional still holds a value, so this reset is needed after a copy too.
        pressed_.reset();
    }
}

std::optional<std::string> LongPressCopy::TakeCopy(double now) {
    std::optional<AccessibleRegion> copied;
    if (released_) {
        // The swap leaves the member empty, which is what limits a press to one copy.
        copied.swap(released_);
    } else if (pressed_ && HeldLongEnough(pressStart_, now)) {
        copied.swap(pressed_);
    }
    if (!copied) return std::nullopt;
    cueRect_ = copied->screenRect;
    cueStart_ = now;
    return copied->text;
}

void LongPressCopy::PaintCue(double now) const {
    if (!cueRect_ || now - cueStart_ >= kCueSeconds) return;
    const RectF& region = *cueRect_;
    const float height = region.height * kCueHeightShare;
    // A 300x100 region gets a 128x40 plate with 20-pixel text; a region narrower than 128 would
    // cap the width.
    const float width = std::min(region.width, height * kCueWidthPerHeight);
    const RectF plate{region.x + (region.width - width) / 2, region.y + (region.height - height) / 2, width, height};
    const ColorF tint = Gui::GetColor();
    Gui::SetColor(kCuePlate);
    Gui::DrawTexture(plate, Gui::WhiteTexture());
    Gui::SetColor(tint);
    TextStyle style;
    style.alignment = TextAnchor::MiddleCenter;
    style.fontSize = std::max(1, static_cast<int>(height * kCueFontShare));
    Gui::Label(plate, kCueText, style);
}

}  // namespace Platform
