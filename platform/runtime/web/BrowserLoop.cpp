#include "BrowserLoop.h"

#include <emscripten.h>

#include <string>

#include "../../core/Capture.h"
#include "../FrameLoop.h"

namespace Platform {
namespace {

struct BrowserRun {
    std::unique_ptr<Session> session;
    std::unique_ptr<FrameLoop> loop;
    long frames = 0;
    double workMilliseconds = 0;  // the app's own time in its frames
    std::string text;             // the last text handed to the page
};

BrowserRun* run = nullptr;

// performance.now() counts from the navigation's start.
EM_JS(void, MarkFirstFrame, (), {
    Module.firstFrameTime = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
});

void OneFrame(void*) {
    const double start = emscripten_get_now();
    run->loop->Tick(start / 1000);
    run->workMilliseconds += emscripten_get_now() - start;
    if (++run->frames == 1) MarkFirstFrame();
}

const char* HandToPage(std::string text) {
    run->text = std::move(text);
    return run->text.c_str();
}

}  // namespace

void RunInBrowser(std::unique_ptr<Session> session, std::vector<ScriptedEvent> script) {
    run = new BrowserRun;
    run->session = std::move(session);
    run->loop = std::make_unique<FrameLoop>(*run->session, std::move(script));
    emscripten_set_main_loop_arg(OneFrame, nullptr, 0, 0);
}

}  // namespace Platform

// For the page (tests, benchmarks, a curious user's console): Module._Name().
extern "C" {

// Records every draw of each frame from the next one on (or stops).
EMSCRIPTEN_KEEPALIVE void PlatformSetFrameCapture(int enabled) { Platform::Capture::SetEnabled(enabled != 0); }

// The last finished frame's draws and regions as JSON (the app's --capture format).
EMSCRIPTEN_KEEPALIVE const char* PlatformLastFrame() {
    return Platform::HandToPage(
        Platform::Capture::ToJson(Platform::Capture::LastFrame(), Platform::Capture::LastRegions()));
}

EMSCRIPTEN_KEEPALIVE const char* PlatformSceneName() {
    return Platform::HandToPage(Platform::run->session->SceneName());
}

EMSCRIPTEN_KEEPALIVE double PlatformFrames() { return static_cast<double>(Platform::run->frames); }

// Milliseconds spent in the app's frames so far (input, update, drawing
// calls), without the browser's compositing or the GPU's work.
EMSCRIPTEN_KEEPALIVE double PlatformWorkMilliseconds() { return Platform::run->workMilliseconds; }
}
