#pragma once
// Real headless renders for the drawing tests, and where drawing-space points
// land in pixels.
#include <functional>
#include <vector>

#include "platform/core/Capture.h"
#include "support/TestSupport.h"

namespace GfxRender {

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // RGBA, top row first

    TestSupport::Rgba At(int x, int y) const { return TestSupport::PixelAt(pixels, width, x, y); }
    // Pixels per drawing unit: half the target's height.
    double Scale() const { return height / 2.0; }
    // The pixel-space point (x right, y down) of a drawing-space point.
    double PixelX(double x) const { return width / 2.0 + x * Scale(); }
    double PixelY(double y) const { return height / 2.0 - y * Scale(); }
};

// Paints one frame on a headless screen of width x height pixels over `clear`.
inline Frame Render(int width, int height, const std::function<void()>& paint, Platform::ColorF clear = {0, 0, 0, 1}) {
    Platform::Session& session = TestSupport::HeadlessSession(width, height);
    session.RenderFrame(paint, clear);
    return {width, height, session.ReadPixels()};
}

// The mesh and immediate draws of one frame, recorded by the capture.
inline std::vector<Platform::DrawRecord> CaptureDraws(int width, int height, const std::function<void()>& paint) {
    Platform::Capture::SetEnabled(true);
    TestSupport::HeadlessSession(width, height).RenderFrame(paint);
    Platform::Capture::SetEnabled(false);
    std::vector<Platform::DrawRecord> draws;
    for (const Platform::DrawRecord& record : Platform::Capture::LastFrame()) {
        if (record.kind == Platform::DrawKind::Mesh || record.kind == Platform::DrawKind::Immediate) {
            draws.push_back(record);
        }
    }
    return draws;
}

}  // namespace GfxRender
