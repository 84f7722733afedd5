#pragma once
// Shared fixtures: a headless session per test binary, a log recorder and
// pixel helpers.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/runtime/Session.h"

namespace TestSupport {

// Collects what is logged while it lives instead of printing it.
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    long ErrorsMentioning(const std::string& part) const;
    bool HasError(const std::string& part) const { return ErrorsMentioning(part) > 0; }
    // Every error, a line each: "" when none was logged.
    std::string AllErrors() const;

    std::vector<std::string> errors;
    std::vector<std::string> notices;
};

// One headless session of the given size for the whole test binary; asking
// for another size recreates it. Either way the screen size is set to it.
Platform::Session& HeadlessSession(int width = 1080, int height = 1920);

// The shared session with its renderer reset (Render::Reset): every GPU
// object, cached resource and render setting from before is gone, as at the
// start of the process.
void FreshRenderer(int width, int height);

struct Rgba {
    int r, g, b, a;
};
Rgba PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y);  // y down
bool Near(Rgba actual, Rgba expected, int tolerance);
// Pixels whose colour is within `tolerance` of `expected`.
long CountNear(const std::vector<uint8_t>& pixels, Rgba expected, int tolerance);
// A colour as the 8-bit values it is stored as.
Rgba Bytes(Platform::ColorF colour);

// The bounding box (inclusive pixel rows and columns) of the pixels unlike a
// background, and how many there are.
struct InkBox {
    long count = 0;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    float CentreX() const { return (left + right + 1) * 0.5f; }
    float CentreY() const { return (top + bottom + 1) * 0.5f; }
};
// Pixels further than `tolerance` from `background`, outside `exclude`.
InkBox FindInk(const std::vector<uint8_t>& pixels, int width, int height, Rgba background, int tolerance,
               const Platform::RectF& exclude = {});

}  // namespace TestSupport
