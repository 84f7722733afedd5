#pragma once
// Where the phone screen sits in a window or page, keeping its aspect ratio
// (the rest is black bars), and how a point there maps to screen pixels.
#include <algorithm>

#include "platform/core/Types.h"

namespace Platform {

struct Letterbox {
    float x = 0, y = 0;  // window pixels from the top-left corner
    float scale = 1;     // window pixels per screen pixel
};

inline Letterbox FitScreen(float windowWidth, float windowHeight, int screenWidth, int screenHeight) {
    Letterbox box;
    box.scale = std::min(windowWidth / screenWidth, windowHeight / screenHeight);
    box.x = (windowWidth - screenWidth * box.scale) / 2;
    box.y = (windowHeight - screenHeight * box.scale) / 2;
    return box;
}

inline Vec2 ToScreenPixels(const Letterbox& box, float x, float y) {
    return {(x - box.x) / box.scale, (y - box.y) / box.scale};
}

}  // namespace Platform
