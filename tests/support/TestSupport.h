#pragma once
// Shared fixtures: a headless session per test binary and pixel helpers.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Session.h"

namespace TestSupport {

// One headless session of the given size for the whole test binary; asking
// for another size recreates it.
Platform::Session& HeadlessSession(int width = 1080, int height = 1920);

struct Rgba {
    int r, g, b, a;
};
Rgba PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y);  // y down
bool Near(Rgba actual, Rgba expected, int tolerance);
// Pixels whose colour is within `tolerance` of `expected`.
long CountNear(const std::vector<uint8_t>& pixels, Rgba expected, int tolerance);

}  // namespace TestSupport
