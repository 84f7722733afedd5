#include "BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>
#include <utility>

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
    bool backFromHidden = false;  // the next frame leaves the hidden time out
};

BrowserRun* run = nullptr;

// performance.now() counts from the navigation's start.
EM_JS(void, MarkFirstFrame, (), {
    Module.firstFrameTime = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
});

void OneFrame(void*) {
    const double start = emscripten_get_now();
    if (std::exchange(run->backFromHidden, false)) run->loop->SkipPause(start / 1000);
    run->loop->Tick(start / 1000);
    run->workMilliseconds += emscripten_get_now() - start;
    if (++run->frames == 1) MarkFirstFrame();
}

// A hidden page draws nothing and its clock stops (the sound rests too, in
// page_audio.js); shown again, it goes on where it was.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        emscripten_pause_main_loop();
    } else {
        run->backFromHidden = true;
        emscripten_resume_main_loop();
    }
    return EM_FALSE;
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
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    emscripten_set_main_loop_arg(OneFrame, nullptr, 0, 0);
}

}  // namespace Platform

// For the page (tests, benchmarks, a curious user's console): Module._Name().
extern "C" {

// Records every draw of each frame from the next one on (or stops).
EMSCRIPTEN_KEEPALIVE void PlatformSetFrameCapture(int enabled) { Platform::Capture::SetEnabled(enabled != 0); }

// The last finished frame's draws as JSON (the app's --capture format).
EMSCRIPTEN_KEEPALIVE const char* PlatformLastFrame() {
    return Platform::HandToPage(Platform::Capture::ToJson(Platform::Capture::LastFrame()));
}

EMSCRIPTEN_KEEPALIVE const char* PlatformSceneName() {
    return Platform::HandToPage(Platform::run->session->SceneName());
}

EMSCRIPTEN_KEEPALIVE double PlatformFrames() { return static_cast<double>(Platform::run->frames); }

// Milliseconds spent in the app's frames so far (input, update, drawing
// calls), without the browser's compositing or the GPU's work.
EMSCRIPTEN_KEEPALIVE double PlatformWorkMilliseconds() { return Platform::run->workMilliseconds; }
}
