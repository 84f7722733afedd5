#pragma once
// Shared by the renderer's tests: the render fixtures as the assets folder, a
// log recorder, the usual tolerance and background, one painted frame of the
// shared headless session, and where ink landed in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/core/Types.h"
#include "support/TestSupport.h"

namespace RenderTest {

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;

// How far a channel may stray from the value a test expects of a pixel.
constexpr int kTolerance = 2;
const TestSupport::Rgba kBlack{0, 0, 0, 255};

inline Platform::Session& Screen() { return TestSupport::HeadlessSession(kScreenWidth, kScreenHeight); }

// The render fixtures ("Test/Shader/...", "Test/Texture/...") as the assets folder.
class FixtureRoot {
public:
    FixtureRoot() : previous_(Platform::Resources::Root()) {
        Platform::Resources::SetRoot((std::filesystem::path(__FILE__).parent_path() / "fixtures" / "render").string());
    }
    ~FixtureRoot() { Platform::Resources::SetRoot(previous_); }

private:
    std::string previous_;
};

using TestSupport::LogRecorder;

struct Frame {
    std::vector<uint8_t> pixels;
    TestSupport::Rgba At(int x, int y) const { return TestSupport::PixelAt(pixels, kScreenWidth, x, y); }
};

// One frame of the shared session: cleared to `clear`, then `paint`.
inline Frame Paint(const std::function<void()>& paint, Platform::ColorF clear = {0, 0, 0, 1}) {
    Screen().RenderFrame(paint, clear);
    return {Screen().ReadPixels()};
}

using TestSupport::Bytes;
using TestSupport::InkBox;

inline InkBox FindInk(const Frame& frame, TestSupport::Rgba background, int tolerance = 8) {
    return TestSupport::FindInk(frame.pixels, kScreenWidth, kScreenHeight, background, tolerance);
}

}  // namespace RenderTest
