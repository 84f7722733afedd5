// The page in a browser: a WebGL 2 context on the page's canvas, touch and
// mouse input on it, Web Audio playing the mixer (page_audio.js), and the
// page around the canvas coloured like the screen's edge.
//
// The canvas's drawing buffer is the phone screen itself (sized by the
// browser loop to the device's pixels), so frames are drawn straight into
// it; CSS fits the element to the viewport's safe area with object-fit:
// contain, which centres the whole screen like the desktop window, and
// input is mapped back the same way.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Capture.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/backends/Backend.h"
#include "platform/backends/Letterbox.h"

namespace Platform {
namespace {

constexpr const char* kCanvas = "#canvas";
// 1024 frames at 48 kHz: about 21 ms a block.
constexpr int kAudioBlockFrames = 1024;
constexpr long kNoTouch = -1;
// The page's edge follows the screen's this often at most (four times a second).
constexpr double kEdgeReadMilliseconds = 250;

class WebBackend;
WebBackend* audioOwner = nullptr;  // the backend whose mixer the page's audio pulls

// The page's sound is PageAudio (page_audio.js).
EM_JS(int, WebAudioOpen, (int sampleRate, int blockFrames), { return PageAudio.open(sampleRate, blockFrames) ? 1 : 0; });
EM_JS(void, WebAudioUnlock, (), { PageAudio.unlock(); });
EM_JS(void, WebAudioSetWanted, (int wanted), { PageAudio.setWanted(wanted !== 0); });
EM_JS(int, WebAudioIsRunning, (), { return PageAudio.running() ? 1 : 0; });
EM_JS(int, WebAudioUnheardFrames, (), { return PageAudio.unheardFrames(); });
EM_JS(void, WebAudioClose, (), { PageAudio.close(); });
// The shell's files that arrive after the first frame (shell.html).
EM_JS(int, WebAssetsArriving, (), { return Module.filesArriving ? 1 : 0; });

// The page around the canvas, and the browser's bars, take the colour of the
// screen's edge: a presented frame copies its top-left pixel (GL's rows run
// upwards) into a pixel buffer behind a fence, and a later frame, once the
// fence has passed, reads it without waiting for the GPU. Reading the buffer
// back is still a round trip to the GPU process, so it is done at most every
// kEdgeReadMilliseconds, not every frame. Gives whether it copied the pixel.
EM_JS(int, EdgeColourRead, (int topRow, double everyMilliseconds), {
    var gl = GLctx;
    var edge = Module.pageEdge || (Module.pageEdge = {buffer: gl.createBuffer(), sync: null, colour: null, readAt: -Infinity});
    var now = performance.now();
    if (edge.sync || now - edge.readAt < everyMilliseconds) return 0;
    edge.readAt = now;
    gl.bindBuffer(gl.PIXEL_PACK_BUFFER, edge.buffer);
    gl.bufferData(gl.PIXEL_PACK_BUFFER, 4, gl.STREAM_READ);
    gl.readPixels(0, topRow, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, 0);
    gl.bindBuffer(gl.PIXEL_PACK_BUFFER, null);
    edge.sync = gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0);
    return 1;
});

// Whether a presented frame would copy the pixel now.
EM_JS(int, EdgeColourDue, (double everyMilliseconds), {
    var edge = Module.pageEdge;
    return !edge || (!edge.sync && performance.now() - edge.readAt >= everyMilliseconds) ? 1 : 0;
});

EM_JS(void, EdgeColourCollect, (), {
    var gl = GLctx;
    var edge = Module.pageEdge;
    if (!edge || !edge.sync || gl.clientWaitSync(edge.sync, 0, 0) === gl.TIMEOUT_EXPIRED) return;
    gl.deleteSync(edge.sync);
    edge.sync = null;
    var pixel = new Uint8Array(4);
    gl.bindBuffer(gl.PIXEL_PACK_BUFFER, edge.buffer);
    gl.getBufferSubData(gl.PIXEL_PACK_BUFFER, 0, pixel);
    gl.bindBuffer(gl.PIXEL_PACK_BUFFER, null);
    var colour = 'rgb(' + pixel[0] + ',' + pixel[1] + ',' + pixel[2] + ')';
    if (colour === edge.colour) return;
    edge.colour = colour;
    document.documentElement.style.backgroundColor = colour;
    var theme = document.querySelector('meta[name=theme-color]');
    if (theme) theme.setAttribute('content', colour);
});

// A restored context has none of the old one's objects.
EM_JS(void, EdgeColourForget, (), { Module.pageEdge = null; });

// What the page shows instead of the app when it cannot run (the shell's
// Module.onProblem); `what` names the reason: "webgl".
EM_JS(void, ShowPageProblem, (const char* what), {
    if (Module.onProblem) Module.onProblem(UTF8ToString(what));
});

// The page's accessible layer (accessibility.js) mirrors the regions and copies.
EM_JS(void, WebShowAccessibleRegions, (const char* json), {
    if (Module.accessibility) Module.accessibility.update(UTF8ToString(json));
});

EM_JS(void, WebCopyToClipboard, (const char* text), {
    if (Module.accessibility) Module.accessibility.copy(UTF8ToString(text));
});

class WebBackend final : public Backend {
public:
    ~WebBackend() override {
        CloseAudio();
        emscripten_html5_remove_all_event_listeners();
        if (context_ > 0) emscripten_webgl_destroy_context(context_);
    }

    const char* Name() const override { return "web"; }

    bool CreateContext(int screenWidth, int screenHeight, std::string& error) override {
        screenWidth_ = screenWidth;
        screenHeight_ = screenHeight;
        if (emscripten_set_canvas_element_size(kCanvas, screenWidth, screenHeight) != EMSCRIPTEN_RESULT_SUCCESS) {
            error = "the page has no canvas with the id 'canvas'";
            return false;
        }
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.alpha = EM_FALSE;
        attributes.depth = EM_FALSE;
        attributes.stencil = EM_FALSE;
        attributes.antialias = EM_FALSE;
        attributes.majorVersion = 2;
        attributes.minorVersion = 0;
        context_ = emscripten_webgl_create_context(kCanvas, &attributes);
        if (context_ <= 0) {
            error = "the browser gives no WebGL 2 context (error " + std::to_string(context_) + ")";
            ShowPageProblem("webgl");
            return false;
        }
        emscripten_webgl_make_context_current(context_);

        // Returning true prevents the browser's default: no scrolling,
        // zooming or emulated mouse events from a touch on the canvas.
        emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, OnTouch);
        emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, OnTouch);
        emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, OnTouch);
        emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, OnMouse);
        emscripten_set_mousemove_callback(kCanvas, this, EM_FALSE, OnMouse);
        emscripten_set_mouseup_callback(kCanvas, this, EM_FALSE, OnMouse);
        emscripten_set_mouseleave_callback(kCanvas, this, EM_FALSE, OnMouse);
        emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, OnContextLost);
        emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, OnContextRestored);
        return true;
    }

    // Resizing the canvas clears it: the next frame is drawn in full.
    bool ResizeScreen(int screenWidth, int screenHeight, std::string& error) override {
        if (emscripten_set_canvas_element_size(kCanvas, screenWidth, screenHeight) != EMSCRIPTEN_RESULT_SUCCESS) {
            error = "the page's canvas cannot be resized to " + std::to_string(screenWidth) + "x" +
                    std::to_string(screenHeight);
            return false;
        }
        screenWidth_ = screenWidth;
        screenHeight_ = screenHeight;
        pictureLost_ = true;
        return true;
    }

    bool PollEvents(std::vector<InputEvent>& out) override {
        out.insert(out.end(), pending_.begin(), pending_.end());
        pending_.clear();
        return true;
    }

    bool DrawsOnDefaultFramebuffer() const override { return true; }
    // The browser shows the canvas when the frame's callback returns; an
    // unchanged frame draws nothing, and the canvas keeps its picture.
    void Present(unsigned, int, int screenHeight) override {
        EdgeColourCollect();
        edgeUnread_ = !EdgeColourRead(screenHeight - 1, kEdgeReadMilliseconds);
    }
    // The canvas's buffer holds no picture between presents: a last frame
    // whose edge went unread is drawn once more, when a read is due.
    void KeepPicture(unsigned, int, int) override {
        EdgeColourCollect();
        if (edgeUnread_ && EdgeColourDue(kEdgeReadMilliseconds)) pictureLost_ = true;
    }
    bool TakePictureLost() override { return std::exchange(pictureLost_, false); }
    bool RealTime() const override { return true; }

    bool OpenAudio(int sampleRate, AudioPull pull, std::string& error) override {
        pull_ = std::move(pull);
        if (!WebAudioOpen(sampleRate, kAudioBlockFrames)) {
            error = "the browser has no Web Audio at " + std::to_string(sampleRate) + " Hz";
            return false;
        }
        audioOwner = this;
        return true;
    }

    void CloseAudio() override {
        if (audioOwner != this) return;
        WebAudioClose();
        audioOwner = nullptr;
    }

    bool AudioRunning() const override { return audioOwner == this && WebAudioIsRunning(); }
    int AudioFramesUnheard() const override { return audioOwner == this ? WebAudioUnheardFrames() : 0; }
    void SetAudioWanted(bool wanted) override {
        if (audioOwner == this) WebAudioSetWanted(wanted);
    }

    void Pull(float* out, int frames) { pull_(out, frames); }

    void CopyToClipboard(const std::string& text) override { WebCopyToClipboard(text.c_str()); }

    bool AssetsArriving() const override { return WebAssetsArriving() != 0; }

    // The page hears of the regions only when they change.
    void ShowAccessibleRegions(const std::vector<AccessibleRegion>& regions) override {
        if (regions == shownRegions_) return;
        shownRegions_ = regions;
        WebShowAccessibleRegions(Capture::ToJson({}, regions).c_str());
    }

private:
    // Element CSS pixels to screen pixels: the element fills the viewport and
    // shows the screen letterboxed inside it.
    Vec2 FromElementPoint(double x, double y) const {
        double elementWidth = 0, elementHeight = 0;
        emscripten_get_element_css_size(kCanvas, &elementWidth, &elementHeight);
        return ToScreenPixels(FitScreen(static_cast<float>(elementWidth), static_cast<float>(elementHeight),
                                        screenWidth_, screenHeight_),
                              static_cast<float>(x), static_cast<float>(y));
    }

    // A gesture lets a suspended AudioContext start; touchend and mousedown
    // count as one in every browser, touchstart in some.
    static void AllowAudio() {
        if (audioOwner) WebAudioUnlock();
    }

    // One finger at a time acts as the pointer; others are ignored.
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
        auto& backend = *static_cast<WebBackend*>(self);
        AllowAudio();
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& touch = event->touches[i];
            if (!touch.isChanged) continue;
            const Vec2 position = backend.FromElementPoint(touch.targetX, touch.targetY);
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART && backend.activeTouch_ == kNoTouch) {
                backend.activeTouch_ = touch.identifier;
                backend.pending_.push_back({EventType::MouseDown, position});
            } else if (touch.identifier == backend.activeTouch_ && type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                backend.pending_.push_back({EventType::MouseDrag, position});
            } else if (touch.identifier == backend.activeTouch_ &&
                       (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)) {
                backend.activeTouch_ = kNoTouch;
                backend.pending_.push_back({EventType::MouseUp, position});
            }
        }
        return EM_TRUE;
    }

    // The left button is the pointer; leaving the page ends a press.
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
        auto& backend = *static_cast<WebBackend*>(self);
        const Vec2 position = backend.FromElementPoint(event->targetX, event->targetY);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0) {
            AllowAudio();
            backend.mousePressed_ = true;
            backend.pending_.push_back({EventType::MouseDown, position});
        } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && backend.mousePressed_) {
            backend.pending_.push_back({EventType::MouseDrag, position});
        } else if ((type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0) ||
                   (type == EMSCRIPTEN_EVENT_MOUSELEAVE && backend.mousePressed_)) {
            if (!backend.mousePressed_) return EM_TRUE;
            backend.mousePressed_ = false;
            backend.pending_.push_back({EventType::MouseUp, position});
        }
        return EM_TRUE;
    }

    // Preventing the default is what lets the browser restore the context.
    static EM_BOOL OnContextLost(int, const void*, void*) {
        Log::Info("the WebGL context was lost; waiting for the browser to restore it");
        Render::ContextLost();
        return EM_TRUE;
    }

    static EM_BOOL OnContextRestored(int, const void*, void* self) {
        auto& backend = *static_cast<WebBackend*>(self);
        emscripten_webgl_make_context_current(backend.context_);
        backend.pictureLost_ = true;  // a new context's canvas is blank
        EdgeColourForget();
        std::string error;
        if (Render::ContextRestored(error))
            Log::Info("the WebGL context is back");
        else
            Log::Error("the WebGL context came back, but the picture cannot be rebuilt: " + error);
        return EM_TRUE;
    }

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    std::vector<InputEvent> pending_;
    long activeTouch_ = kNoTouch;
    bool mousePressed_ = false;
    bool pictureLost_ = false;
    bool edgeUnread_ = false;  // the last presented frame's edge colour was not copied
    AudioPull pull_;
    std::vector<AccessibleRegion> shownRegions_;
};

}  // namespace

std::unique_ptr<Backend> CreateWebBackend() { return std::make_unique<WebBackend>(); }

}  // namespace Platform

// Called by the audio node for each block: interleaved stereo into `out`.
extern "C" EMSCRIPTEN_KEEPALIVE void WebAudioPull(float* out, int frames) {
    if (Platform::audioOwner) Platform::audioOwner->Pull(out, frames);
}
