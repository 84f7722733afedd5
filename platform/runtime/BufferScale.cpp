#include "platform/runtime/BufferScale.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// Frames are judged a window at a time, so that one late frame says nothing.
constexpr int kWindowFrames = 30;
// Any display refreshes at least this often; a page that never reached its
// rate is judged against it.
constexpr double kSlowestDisplayInterval = 1.0 / 60;
// A window whose mean interval is this much above the display's missed it...
constexpr double kMissing = 1.2;
// ...and one this close to it had room.
constexpr double kRoom = 1.05;
// A stall (a scene loading, a collected heap) is not a rate.
constexpr double kStallSeconds = 0.25;
// A scene's first frames (shaders, textures, meshes made on first use).
constexpr int kSettlingFrames = kWindowFrames;
constexpr int kFirstWindowsBeforeRaise = 4;
constexpr int kMostWindowsBeforeRaise = 64;

}  // namespace

BufferSize FitBuffer(double cssWidth, double cssHeight, double devicePixelRatio, double scale, int screenWidth,
                     int screenHeight) {
    if (!(cssWidth > 0 && cssHeight > 0 && devicePixelRatio > 0 && scale > 0) || screenWidth <= 0 || screenHeight <= 0)
        return {};
    const double aspect = static_cast<double>(screenWidth) / screenHeight;
    const double pixels = devicePixelRatio * scale;
    BufferSize size;
    if (cssWidth <= cssHeight * aspect) {
        size.width = std::max(1, static_cast<int>(std::lround(cssWidth * pixels)));
        size.height = std::max(1, static_cast<int>(std::lround(size.width / aspect)));
    } else {
        size.height = std::max(1, static_cast<int>(std::lround(cssHeight * pixels)));
        size.width = std::max(1, static_cast<int>(std::lround(size.height * aspect)));
    }
    return size;
}

bool BufferScale::Frame(double interval) {
    if (settlingFrames_ > 0) {
        --settlingFrames_;
        return false;
    }
    if (!(interval > 0) || interval > kStallSeconds) return false;
    seconds_ += interval;
    if (++frames_ < kWindowFrames) return false;
    const double mean = seconds_ / frames_;
    frames_ = 0;
    seconds_ = 0;
    fastestWindow_ = fastestWindow_ > 0 ? std::min(fastestWindow_, mean) : mean;
    const double display = std::min(kSlowestDisplayInterval, fastestWindow_);
    const double before = scale_;
    if (mean > display * kMissing) {
        windowsWithRoom_ = 0;
        if (windowsBeforeRaise_ == 0)
            windowsBeforeRaise_ = kFirstWindowsBeforeRaise;
        else if (justRaised_)
            windowsBeforeRaise_ = std::min(2 * windowsBeforeRaise_, kMostWindowsBeforeRaise);
        scale_ = std::max(kLowestScale, scale_ - kStep);
    } else if (mean <= display * kRoom && scale_ < kFullScale && ++windowsWithRoom_ >= windowsBeforeRaise_) {
        windowsWithRoom_ = 0;
        scale_ = std::min(kFullScale, scale_ + kStep);
    } else if (mean > display * kRoom) {
        windowsWithRoom_ = 0;
    }
    justRaised_ = scale_ > before;
    return scale_ != before;
}

void BufferScale::Interrupt() {
    frames_ = 0;
    seconds_ = 0;
}

void BufferScale::SceneStarted() {
    Interrupt();
    settlingFrames_ = kSettlingFrames;
}

}  // namespace Platform
