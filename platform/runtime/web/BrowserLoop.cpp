#include "platform/runtime/web/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>
#include <utility>

#include "platform/core/Capture.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/runtime/BufferScale.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/ShaderWarmup.h"

namespace Platform {
namespace {

// A page at rest (its frames repeat the picture) runs its frames from a
// timer, a few a second, instead of at every display refresh; a touch or a
// changed picture brings back the refresh-paced loop at once.
constexpr int kRestingFramesBeforeSlowing = 30;
constexpr int kRestingFrameMilliseconds = 100;

enum class Pace { Display, Resting, Hidden };

constexpr const char* kCanvas = "#canvas";
constexpr double kFollowFrameRate = 0;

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
    int screenWidth = 0;          // the screen's aspect, as the session started
    int screenHeight = 0;
    BufferScale bufferScale;
    double heldScale = kFollowFrameRate;  // a scale set from the page instead
    double lastDisplayFrame = 0;          // when the last frame paced by the display started
    BufferSize refused;                   // a size the session would not take, not asked for again
    std::string sceneName;                // the scene of the last frame paced by the display
    ShaderWarmup shaderWarmup{{}};
};

BrowserRun* run = nullptr;

// performance.now() counts from the navigation's start.
EM_JS(void, MarkFirstFrame, (), {
    Module.firstFrameTime = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
});

double CurrentScale() { return run->heldScale != kFollowFrameRate ? run->heldScale : run->bufferScale.Scale(); }

// The drawing buffer follows the canvas's CSS size, the device's pixels
// per CSS pixel and the scale, checked each frame (a turned phone, a
// resized window, a new scale).
void FitBufferToPage() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const BufferSize wanted = FitBuffer(cssWidth, cssHeight, emscripten_get_device_pixel_ratio(), CurrentScale(),
                                        run->screenWidth, run->screenHeight);
    if (wanted.width == 0 || wanted == run->refused ||
        (wanted.width == run->session->Width() && wanted.height == run->session->Height()))
        return;
    std::string error;
    if (run->session->Resize(wanted.width, wanted.height, error)) return;
    run->refused = wanted;
    Log::Error("the drawing buffer stays " + std::to_string(run->session->Width()) + "x" +
               std::to_string(run->session->Height()) + ": " + error);
}

void RunFrame() {
    const double start = emscripten_get_now();
    FitBufferToPage();
    if (std::exchange(run->backFromHidden, false)) run->loop->SkipPause(start / 1000);
    run->loop->Tick(start / 1000);
    run->workMilliseconds += emscripten_get_now() - start;
    if (++run->frames == 1) MarkFirstFrame();
    run->restingFrames = run->session->AtRest() ? run->restingFrames + 1 : 0;
    // The first scene is the start view, waiting for its tap: after its first
    // frame is shown, each frame builds one of the shaders that the scenes
    // after it will draw with, so their first frames find them built.
    if (run->frames > 1) run->shaderWarmup.WarmNext();
}

void BackToDisplayPace() {
    run->pace = Pace::Display;
    run->bufferScale.Interrupt();
    run->lastDisplayFrame = 0;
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
    const double now = emscripten_get_now();
    if (run->session->SceneName() != run->sceneName) {
        run->sceneName = run->session->SceneName();
        run->bufferScale.SceneStarted();
    }
    if (run->lastDisplayFrame > 0) run->bufferScale.Frame((now - run->lastDisplayFrame) / 1000);
    run->lastDisplayFrame = now;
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
    run->screenWidth = run->session->Width();
    run->screenHeight = run->session->Height();
    run->loop = std::make_unique<FrameLoop>(*run->session, std::move(script));
    run->shaderWarmup = ShaderWarmup(ShaderResourcePaths(Resources::Root()));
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

// The drawing buffer's scale (1 = every device pixel); the frame rate sets it.
EMSCRIPTEN_KEEPALIVE double PlatformBufferScale() { return Platform::CurrentScale(); }

// Holds the buffer at `scale` (a comparison's steady picture), or with 0
// lets the frame rate set it again.
EMSCRIPTEN_KEEPALIVE void PlatformHoldBufferScale(double scale) { Platform::run->heldScale = scale; }

// Milliseconds spent in the app's frames so far (input, update, drawing
// calls), without the browser's compositing or the GPU's work.
EMSCRIPTEN_KEEPALIVE double PlatformWorkMilliseconds() { return Platform::run->workMilliseconds; }
}
