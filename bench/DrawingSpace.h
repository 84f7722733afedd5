#pragma once
// The headless phone screen's pixels (origin top-left, y down) and GFX's
// drawing space (2 units tall, origin in the middle, y up), both ways: the
// benchmarks place the same shapes for GFX and for a peer that draws in pixels.
#include "platform/core/Types.h"
#include "PhoneSession.h"

namespace BenchSupport {

constexpr float kWidthPixels = kScreenWidth;
constexpr float kHeightPixels = kScreenHeight;
constexpr float kPixelsPerUnit = kHeightPixels / 2;

// A point in screen pixels in the drawing space, and a length in pixels in its units.
inline Platform::Vec3 At(float x, float y) {
    return {(x - kWidthPixels / 2) / kPixelsPerUnit, (kHeightPixels / 2 - y) / kPixelsPerUnit, 0};
}
inline float Units(float pixels) { return pixels / kPixelsPerUnit; }
// The rectangle whose top-left corner is at (x, y) pixels.
inline Platform::RectF Box(float x, float y, float width, float height) {
    const Platform::Vec3 bottomLeft = At(x, y + height);
    return {bottomLeft.x, bottomLeft.y, Units(width), Units(height)};
}

// And back: a length in units in pixels, a point of the drawing space in screen pixels.
inline float Pixels(float units) { return units * kPixelsPerUnit; }
struct ScreenPoint {
    float x, y;
};
inline ScreenPoint OnScreen(const Platform::Vec3& point) {
    return {kWidthPixels / 2 + Pixels(point.x), kHeightPixels / 2 - Pixels(point.y)};
}

}  // namespace BenchSupport
