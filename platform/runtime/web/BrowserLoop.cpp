#include "platform/runtime/web/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>
#include <utility>

#include "platform/core/Capture.h"
#include "platform/runtime/FrameLoop.h"

namespace Platform {
namespace {

// A page at rest (its frames repeat the picture) runs its frames from a
// timer, a few a second, instead of at every display refresh; a touch or a
// changed picture brings back the refresh-paced loop at once.
constexpr int kRestingFramesBeforeSlowing = 30;
constexpr int kRestingFrameMilliseconds = 100;

enum class Pace { Display, Resting, Hidden };

struct BrowserRun {
    std::unique_ptr<Session> session;
    std::unique_ptr<FrameLoop> loop;
    long frames = 0;
    double workMilliseconds = 0;  // the app's own time in its frames
    std::string text;             // the last text handed to the page
    bool backFromHidden = false;  // the next frame leaves the hidden time out
    Pace pace = Pace::Display;
    int restingFrames = 0;        // in a row
    long restTimer = 0;           // the one resting timer that counts; older ones return
};

BrowserRun* run = nullptr;

// performance.now() counts from the navigation's start.
EM_JS(void, MarkFirstFrame, (), {
    Module.firstFrameTime = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
});

void RunFrame() {
    const double start = emscripten_get_now();
    if (std::exchange(run->backFromHidden, false)) run->loop->SkipPause(start / 1000);
    run->loop->Tick(start / 1000);
    run->workMilliseconds += emscripten_get_now() - start;
    if (++run->frames == 1) MarkFirstFrame();
    run->restingFrames = run->session->AtRest() ? run->restingFrames + 1 : 0;
}

void BackToDisplayPace() {
    run->pace = Pace::Display;
    ++run->restTimer;
    emscripten_resume_main_loop();
}

void RestingFrame(void* timer) {
    if (run->pace != Pace::Resting || reinterpret_cast<long>(timer) != run->restTimer) return;
    RunFrame();
    if (run->session->AtRest())
        emscripten_async_call(RestingFrame, reinterpret_cast<void*>(run->restTimer), kRestingFrameMilliseconds);
    else
        BackToDisplayPace();
}

void DisplayFrame(void*) {
    RunFrame();
    if (run->restingFrames < kRestingFramesBeforeSlowing) return;
    emscripten_pause_main_loop();
    run->pace = Pace::Resting;
    emscripten_async_call(RestingFrame, reinterpret_cast<void*>(++run->restTimer), kRestingFrameMilliseconds);
}

// A hidden page draws nothing and its clock stops (the sound rests too, in
// page_audio.js); shown again, it goes on where it was.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        emscripten_pause_main_loop();
        run->pace = Pace::Hidden;
        ++run->restTimer;
    } else if (run->pace == Pace::Hidden) {
        run->backFromHidden = true;
        BackToDisplayPace();
    }
    return EM_FALSE;
}

// A touch or a click wakes a resting page before its events are handled.
EM_JS(void, WakeOnTouch, (), {
    var wake = function() { _PlatformWake(); };
    window.addEventListener('touchstart', wake, {capture: true, passive: true});
    window.addEventListener('mousedown', wake, {capture: true, passive: true});
});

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
    WakeOnTouch();
    emscripten_set_main_loop_arg(DisplayFrame, nullptr, 0, 0);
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

EMSCRIPTEN_KEEPALIVE void PlatformWake() {
    if (Platform::run->pace == Platform::Pace::Resting) Platform::BackToDisplayPace();
}

EMSCRIPTEN_KEEPALIVE double PlatformFrames() { return static_cast<double>(Platform::run->frames); }

// Milliseconds spent in the app's frames so far (input, update, drawing
// calls), without the browser's compositing or the GPU's work.
EMSCRIPTEN_KEEPALIVE double PlatformWorkMilliseconds() { return Platform::run->workMilliseconds; }
}
