#pragma once
// A running platform instance: GL context, screen framebuffer, scene, audio
// mixer and frame loop. The app runs one; tests run a headless one in-process.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Capture.h"
#include "platform/core/Gui.h"
#include "platform/core/Scene.h"

namespace Platform {

class Backend;

struct ScriptedEvent {
    double time = 0;  // simulated seconds
    EventType type = EventType::MouseDown;
    Vec2 position;  // screen pixels
};

// Reads "TIME down|move|up X Y" lines; '#' starts a comment. Gives nothing
// and sets `error` ("FILE:LINE: ...") on a malformed line.
std::optional<std::vector<ScriptedEvent>> ParseEventScript(const std::string& text, const std::string& fileName,
                                                           std::string& error);
// Far above what a scripted run uses (half an hour of 60 moves a second is
// about 2.5 MB); a longer script is refused.
constexpr std::size_t kMaxEventScriptBytes = 4u << 20;
// Reads and parses the script in `path` (a file, FIFO or pipe; "-" is
// standard input); a read failure's error names the path and the reason.
std::optional<std::vector<ScriptedEvent>> ReadEventScript(const std::string& path, std::string& error);

class Session {
public:
#ifndef __EMSCRIPTEN__
    // A headless session: EGL surfaceless context and an offscreen screen of
    // width x height pixels; audio advances with simulated time, no device.
    // (Web builds have no EGL backend.)
    static std::unique_ptr<Session> CreateHeadless(int width, int height, std::string& error);
#endif
    // A session on any backend (the app's window); nothing, with why, when
    // the backend has no GL context to give.
    static std::unique_ptr<Session> Create(std::unique_ptr<Backend> backend, int width, int height, std::string& error);
    ~Session();

    // Plays the mixer on the backend's audio device. Until it succeeds, and
    // while the device is held back, the mixer follows the frames' time instead.
    bool OpenAudio(std::string& error);
    // Queues the backend's pending input for the next frame; false once the
    // user has asked to quit.
    bool PollInput();

    // Loads a scene by name now (not at the end of a frame). False, with the
    // current scene kept, on an unknown name or a bad scene file; a name's
    // failure is reported once until a scene next loads, and with no scene to
    // keep an error screen naming the file is shown.
    bool LoadScene(const std::string& name);
    // True once any scene (the first, or a change a screen asked for) has
    // failed to load in this session.
    bool SceneLoadFailed() const;
    const std::string& SceneName() const;
    // The first object of the active scene whose screen type is `typeName`.
    Behaviour* FindObject(const std::string& typeName) const;

    // While on (from the start on backends that run in real time), frames
    // that repeat the picture on screen are neither submitted nor presented
    // (IdleFrames.h); the frame capture stays on for the comparison.
    void SetSleepWhenIdle(bool enabled);
    // True when the last frame repeated the picture on screen and drew nothing.
    bool AtRest() const;

    // Queues a pointer event for the next frame.
    void QueueEvent(EventType type, Vec2 position);
    // One frame of `dt` seconds: Start of new objects, Update, the queued
    // pointer events, layout, repaint, presenting, then any requested scene
    // change (its objects start on the next frame). When that change fails,
    // an error screen naming the file is painted from then on instead.
    // Nothing at all while the GL context is lost.
    void Step(float dt);
    // round(seconds x fps) frames (at least one) of exactly 1/fps s; each
    // scripted event is queued for the first frame starting at or after its
    // time, counted from this call.
    void Run(double seconds, int fps, const std::vector<ScriptedEvent>& script = {});
    // When the last frame of Run(seconds, fps) starts: later events are not sent.
    static double LastFrameStart(double seconds, int fps);

    // Draws one frame outside any scene: `paint` runs during a repaint event
    // on the screen framebuffer (cleared to `clear` first).
    void RenderFrame(const std::function<void()>& paint, ColorF clear = {0, 0, 0, 1});

    // Gives the screen a new size from the next frame on; the screens lay
    // out for it and the next frame is drawn in full. False, with why, keeps
    // the old size.
    bool Resize(int width, int height, std::string& error);

    // The screen framebuffer as RGBA bytes, top row first.
    std::vector<uint8_t> ReadPixels() const;
    bool SaveScreenshot(const std::string& pngFile, std::string& error) const;
    int Width() const;
    int Height() const;
    // Simulates losing the GL context and getting a new one: every GPU
    // object is freed, then made again as after a real loss.
    void LoseContext();

    struct Impl;

private:
    explicit Session(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform
