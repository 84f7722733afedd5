/*
 * Keeps one headless session alive between tests and supplies the pixel and log helpers for their
 * checks. HeadlessSession owns the session and replaces it when the size changes; FreshRenderer
 * goes through it before resetting the renderer. The pixel helpers read a flat vector of four-byte
 * RGBA pixels, row after row, and CountNear and FindInk both judge colours through Near.
 * LogRecorder points the shared log sink at its own vectors until it is destroyed.
 */
#include "support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/core/FrameState.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace TestSupport {

// A returned reference is good only until a call with another size, which destroys that session.
Platform::Session& HeadlessSession(int width, int height) {
    static std::unique_ptr<Platform::Session> session;
    if (session && session->Width() == width && session->Height() == height) {
        // Tests that map without a session may have left another screen size.
        Platform::FrameState::SetScreenSize(width, height);
        return *session;
    }
    // Destroys the old session before the new one is created; assignment alone would let both
    // exist for a while. If creation fails, the pointer stays empty and the next call tries again.
    session.reset();
    std::string error;
    session = Platform::Session::CreateHeadless(width, height, error);
    if (!session) throw std::runtime_error("cannot start a headless session: " + error);
    return *session;
}

void FreshRenderer(int width, int height) {
    HeadlessSession(width, height);
    std::string error;
    if (!Platform::Render::Reset(error)) throw std::runtime_error("cannot restart the renderer: " + error);
}

// The caller keeps x and y inside the image. With width 720, (181, 321) starts at byte (321 * 720
// + 181) * 4 = 925204.
Rgba PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y) {
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

bool Near(Rgba actual, Rgba expected, int tolerance) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
}

long CountNear(const std::vector<uint8_t>& pixels, Rgba expected, int tolerance) {
    long count = 0;
    // An empty vector gives 0, and trailing bytes short of a whole pixel are ignored.
    for (std::size_t at = 0; at + 3 < pixels.size(); at += 4)
        count += Near({pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]}, expected, tolerance);
    return count;
}

LogRecorder::LogRecorder() {
    Platform::Log::SetSink(
        [this](bool isError, const std::string& message) { (isError ? errors : notices).push_back(message); });
}

// The sink holds this object's address, so it is removed before the vectors are destroyed.
LogRecorder::~LogRecorder() { Platform::Log::SetSink(nullptr); }

// Counts messages, not occurrences, and looks only at errors. An empty part matches every error.
long LogRecorder::ErrorsMentioning(const std::string& part) const {
    return std::count_if(errors.begin(), errors.end(),
                         [&](const std::string& error) { return error.find(part) != std::string::npos; });
}

std::string LogRecorder::AllErrors() const {
    std::string all;
    for (const std::string& error : errors) all += error + "\n";
    return all;
}

Rgba Bytes(Platform::ColorF colour) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. Clamping first
    // keeps the result within 0 to 255.
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(colour.r), byte(colour.g), byte(colour.b), byte(colour.a)};
}

InkBox FindInk(const std::vector<uint8_t>& pixels, int width, int height, Rgba background, int tolerance,
               const Platform::RectF& exclude) {
    InkBox box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The right and bottom edges are not part of the excluded area, so a zero-sized
            // rectangle skips nothing.
            if (x >= exclude.x && x < exclude.x + exclude.width && y >= exclude.y && y < exclude.y + exclude.height)
                continue;
            if (Near(PixelAt(pixels, width, x, y), background, tolerance)) continue;
            ++box.count;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    // When no ink is found, count is 0 and the edges keep their starting values, so check count
    // before using them.
    return box;
}

}  // namespace TestSupport
