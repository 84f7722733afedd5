/*
 * Owns a running app: the backend, the loaded scene, the queued input and the state that decides
 * whether a frame must be drawn. Create brings up the GL context, the renderer and the shared
 * frame state in that order, and the destructor takes them down in reverse. Step runs one frame:
 * sound, Start and Update, input, layout, painting, presenting, and last a change of scene. Run
 * repeats it on a fixed schedule, while RenderFrame paints once without advancing anything.
 */
#include "platform/runtime/Session.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <stb/stb_image_write.h>

#include "platform/audio/Mixer.h"
#include "platform/backends/Backend.h"
#include "platform/core/Accessibility.h"
#include "platform/core/FileIO.h"
#include "platform/core/FrameState.h"
#include "platform/core/Log.h"
#include "platform/core/SceneRegistry.h"
#include "platform/core/Screen.h"
#include "platform/core/Texture.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/IdleFrames.h"
#include "platform/runtime/LongPressCopy.h"
#include "platform/runtime/SceneLoader.h"

namespace Platform {
namespace {

constexpr ColorF kFrameClearColor{0, 0, 0, 1};
constexpr int kBytesPerPixel = 4;
// The error screen: default white text, a thirtieth of the screen wide, on the frame's black.
constexpr int kErrorFontSizesAcrossScreen = 30;

// A scene's Texture fields load as the screens' own textures do.
bool LoadSceneTexture(const std::string& resourcePath, Texture& out) {
    // The result tells the field setter whether the texture loaded.
    out = Texture::Load(resourcePath);
    return static_cast<bool>(out);
}

}  // namespace

struct Session::Impl {
    std::unique_ptr<Backend> backend;
    int width = 0;
    int height = 0;
    bool audioOnDevice = false;
    // Set by any failed load and not cleared by a later success, so it answers for the whole
    // session.
    bool sceneLoadFailed = false;
    bool sleepWhenIdle = false;
    bool atRest = false;        // the last frame drew nothing
    bool redrawInFull = false;  // a new scene or screen size since the last frame
    IdleFrames idleFrames;
    LoadedScene scene;
    // Filled by PollInput and QueueEvent between frames and emptied by Step.
    std::vector<InputEvent> queuedEvents;
    // Scenes whose failure has been reported since a scene last loaded: a
    // scene asked for every frame is reported once.
    std::set<std::string> reportedFailures;
    // Shown instead of the scene's picture while not empty: what failed to load.
    std::string errorScreenText;
    LongPressCopy longPressCopy;

    void PaintErrorScreen() const {
        TextStyle style;
        style.alignment = TextAnchor::MiddleCenter;
        // A 720-pixel screen gives size 24. Below 30 pixels the integer division gives 0, hence
        // the lower bound of 1.
        style.fontSize = std::max(1, width / kErrorFontSizesAcrossScreen);
        Gui::Label({0, 0, static_cast<float>(width), static_cast<float>(height)}, errorScreenText, style);
    }

    // The event is global state that each OnGUI reads for itself. The scene must not be replaced
    // during this loop, which is why scene requests wait until the end of Step.
    void SendToEveryObject(const Event& event) {
        FrameState::SetCurrentEvent(event);
        for (SceneObject& object : scene.objects) object.behaviour->OnGUI();
    }

    // False, with the current scene kept, when the scene cannot be loaded; the
    // error screen then replaces its picture if `showErrorScreen`.
    bool Load(const std::string& name, bool showErrorScreen) {
        std::vector<std::string> errors;
        std::string file;
        auto next = LoadSceneByName(name, errors, &file);
        if (!next) {
            sceneLoadFailed = true;
            // insert() reports true only for a name not yet in the set, so a failure repeated
            // every frame is logged once.
            if (reportedFailures.insert(name).second) {
                for (const std::string& error : errors) Log::Error(error);
                Log::Error("scene '" + Log::Excerpt(name) + "' was not loaded" +
                           (scene.name.empty() ? std::string() : "; staying in '" + Log::Excerpt(scene.name) + "'"));
            }
            if (showErrorScreen)
                errorScreenText = "Scene '" + Log::Excerpt(name) + "' could not be loaded\nfrom " +
                                  Log::Excerpt(file, Log::kPathExcerptLength) + "\n\nThe log says why.";
            return false;
        }
        // Both are cleared together: the picture belongs to the new scene again, and a later
        // failure of the same name is news and gets logged.
        errorScreenText.clear();
        reportedFailures.clear();
        Activate(std::move(*next));
        return true;
    }

    // The new behaviours were already built by the loader, but their Start runs in the next Step.
    // Sounds marked to play at once therefore begin before Start.
    void Activate(LoadedScene next) {
        scene = LoadedScene{};  // the old objects go before the new ones start
        scene = std::move(next);
        redrawInFull = true;
        SceneManager::SetActiveSceneName(scene.name);
        for (SceneObject& object : scene.objects)
            if (object.audioSource && object.audioSource->playOnAwake) object.audioSource->Play();
    }
};

#ifndef __EMSCRIPTEN__
std::unique_ptr<Session> Session::CreateHeadless(int width, int height, std::string& error) {
    return Create(CreateHeadlessBackend(), width, height, error);
}
#endif

// Every failure returns null with `error` set, and the backend, which this function owns from the
// start, goes with it.
std::unique_ptr<Session> Session::Create(std::unique_ptr<Backend> backend, int width, int height, std::string& error) {
    if (!backend) {
        error = "no backend to run on";
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        error = "the screen size " + std::to_string(width) + "x" + std::to_string(height) + " is not positive";
        return nullptr;
    }
    std::string reason;
    // The context has to exist before Render::Init, which makes GL calls.
    if (!backend->CreateContext(width, height, reason)) {
        error = std::string(backend->Name()) + " backend: cannot create a GL context: " + reason;
        return nullptr;
    }
    if (!Render::Init(width, height, reason, backend->DrawsOnDefaultFramebuffer())) {
        error = std::string(backend->Name()) + " backend: cannot set up the renderer: " + reason;
        return nullptr;
    }
    FrameState::SetScreenSize(width, height);
    FrameState::Reset();
    SceneManager::Reset();  // what an earlier session left
    // Scene files with texture fields can be read only after this, so it comes before the first
    // LoadScene.
    ScreenTypes::SetTextureLoader(&LoadSceneTexture);
    auto impl = std::make_unique<Impl>();
    impl->backend = std::move(backend);
    impl->width = width;
    impl->height = height;
    auto session = std::unique_ptr<Session>(new Session(std::move(impl)));
    // The backend chooses the default: one that runs in real time may skip unchanged frames,
    // others draw each one. A caller can change it afterwards.
    session->SetSleepWhenIdle(session->impl_->backend->RealTime());
    return session;
}

Session::Session(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The sound device is closed first, because it calls Mixer::Render on its own while the scene's
// sources are being destroyed. The scene goes before the renderer, and the backend, a member of
// Impl, outlives this body, so the GL context is still there for Render::Shutdown.
Session::~Session() {
    if (impl_->audioOnDevice) impl_->backend->CloseAudio();
    impl_->scene = LoadedScene{};
    SceneManager::SetActiveSceneName("");
    Render::Shutdown();
}

// Calling it again once the device is open does nothing and returns true; after a failure it tries
// again.
bool Session::OpenAudio(std::string& error) {
    if (!impl_->audioOnDevice)
        impl_->audioOnDevice = impl_->backend->OpenAudio(Mixer::kSampleRate, Mixer::Render, error);
    return impl_->audioOnDevice;
}

bool Session::PollInput() { return impl_->backend->PollEvents(impl_->queuedEvents); }

// The error screen is allowed only while there are no objects to show. Otherwise the current scene
// stays on screen and the log alone tells of the failure.
bool Session::LoadScene(const std::string& name) { return impl_->Load(name, impl_->scene.objects.empty()); }

bool Session::SceneLoadFailed() const { return impl_->sceneLoadFailed; }

const std::string& Session::SceneName() const { return impl_->scene.name; }

// Gives the first object of that type, or null. The scene owns it, so the pointer is dead once
// another scene has been loaded.
Behaviour* Session::FindObject(const std::string& typeName) const {
    for (const SceneObject& object : impl_->scene.objects)
        if (object.typeName == typeName) return object.behaviour.get();
    return nullptr;
}

void Session::SetSleepWhenIdle(bool enabled) {
    impl_->sleepWhenIdle = enabled;
    // Starts the comparison afresh, so frames from before the switch do not count as the last
    // picture.
    impl_->idleFrames = IdleFrames{};
    // Idle frames are recognised by comparing captured draws, so sleeping needs the capture on.
    // Turning sleep off leaves the capture as it is.
    if (enabled) Capture::SetEnabled(true);
}

bool Session::AtRest() const { return impl_->atRest; }

void Session::QueueEvent(EventType type, Vec2 position) { impl_->queuedEvents.push_back({type, position}); }

void Session::Step(float dt) {
    // With the GL context gone the app waits, so that it goes on where it was.
    if (Render::ContextIsLost()) return;
    FrameState::BeginFrame(dt);
    if (impl_->audioOnDevice) impl_->backend->SetAudioWanted(Mixer::AnythingPlaying());
    const bool deviceRuns = impl_->audioOnDevice && impl_->backend->AudioRunning();
    Mixer::SetUnheardFrames(deviceRuns ? impl_->backend->AudioFramesUnheard() : 0);
    // Without a running device nothing pulls samples, so the mixer is moved on by the frame's time
    // and sounds still progress. Doing this with the device running would advance them twice.
    if (!deviceRuns) Mixer::AdvanceSimulated(dt);

    std::vector<SceneObject>& objects = impl_->scene.objects;
    // All pending Starts run before any Update, so an Update can count on every object having
    // started.
    for (SceneObject& object : objects) {
        if (object.started) continue;
        object.started = true;
        object.behaviour->Start();
    }
    for (SceneObject& object : objects) object.behaviour->Update();

    std::vector<InputEvent> events;
    // Taking the whole queue first means that an event queued by a handler waits for the next
    // frame and cannot disturb the loop below.
    events.swap(impl_->queuedEvents);
    // The platform watches the same events for a long press on copyable
    // text; the screens see them unchanged.
    const double now = Time::SinceStart();
    for (const InputEvent& input : events) {
        // This frame has not been painted yet, so a press is matched against the regions of the
        // previous one, which is what the user saw.
        impl_->longPressCopy.OnPointer(input.type, input.position, now, Accessibility::Regions());
        impl_->SendToEveryObject({input.type, input.position});
    }
    // Asked in every frame and after the events: a hold can complete without any input, and a
    // release in this frame may have just completed one.
    if (auto copied = impl_->longPressCopy.TakeCopy(now)) impl_->backend->CopyToClipboard(*copied);

    impl_->SendToEveryObject({EventType::Layout, {}});
    // Without the capture there is nothing to compare, so every frame is drawn.
    const bool wake =
        !events.empty() || impl_->redrawInFull || impl_->backend->TakePictureLost() || !Capture::Enabled();
    impl_->redrawInFull = false;
    const bool submits = !impl_->sleepWhenIdle || impl_->idleFrames.Submits(wake);
    const bool wasSubmitting = Render::SubmissionEnabled();
    // Painting still runs below with submission off, because the captured draws are needed to tell
    // whether the picture changed.
    if (!submits) Render::SetSubmission(false);
    Render::BeginFrame(kFrameClearColor);
    Accessibility::BeginFrame();
    // The error screen replaces the Repaint alone; the objects still get Update, input and Layout.
    if (impl_->errorScreenText.empty())
        impl_->SendToEveryObject({EventType::Repaint, {}});
    else
        impl_->PaintErrorScreen();
    // Painted after the scene so that the cue lies on top of it.
    impl_->longPressCopy.PaintCue(now);
    Accessibility::EndFrame();
    Render::EndFrame();
    impl_->backend->ShowAccessibleRegions(Accessibility::Regions());
    // Puts back the earlier setting and not simply true, so a caller that had turned submission
    // off keeps it off.
    Render::SetSubmission(wasSubmitting);
    // With sleeping off this is false without asking IdleFrames, so every such frame is presented.
    impl_->atRest = impl_->sleepWhenIdle && !impl_->idleFrames.Finish(Capture::LastFrame());
    if (impl_->atRest)
        impl_->backend->KeepPicture(Render::ScreenFramebuffer(), impl_->width, impl_->height);
    else
        impl_->backend->Present(Render::ScreenFramebuffer(), impl_->width, impl_->height);

    // A scene that asked to leave has nothing more to show if the next fails.
    // The request stays while the next scene's files may still be arriving.
    if (impl_->backend->AssetsArriving()) return;
    // Loading destroys the current objects, so it has to stay behind the loops that use them. The
    // new ones start in the next Step.
    if (auto requested = SceneManager::TakeRequestedScene()) impl_->Load(*requested, true);
}

namespace {
// At 60 fps, 3 seconds make 180 frames; 0.001 seconds round to 0 and are raised to one frame.
long FramesOfRun(double seconds, int fps) { return std::max(1L, std::lround(seconds * fps)); }
}  // namespace

// For 3 seconds at 60 fps the last of the 180 frames starts at 179/60, about 2.983 s, plus the
// tolerance.
double Session::LastFrameStart(double seconds, int fps) {
    return fps <= 0 ? 0 : static_cast<double>(FramesOfRun(seconds, fps) - 1) / fps + kScheduleTolerance;
}

void Session::Run(double seconds, int fps, const std::vector<ScriptedEvent>& script) {
    if (fps <= 0) return;
    const long frames = FramesOfRun(seconds, fps);
    // Each start time is computed from the frame's number and not by adding up steps, so rounding
    // errors do not pile up over a long run.
    FrameLoop loop(*this, script);
    for (long frame = 0; frame < frames; ++frame)
        loop.Frame(static_cast<double>(frame) / fps, static_cast<float>(1.0 / fps));
}

// Paints outside the schedule: no Update, no input and no presenting, so the result is there for
// ReadPixels. `paint` must hold a function, since calling an empty std::function throws.
void Session::RenderFrame(const std::function<void()>& paint, ColorF clear) {
    FrameState::SetCurrentEvent({EventType::Repaint, {}});
    Render::BeginFrame(clear);
    Accessibility::BeginFrame();
    paint();
    Accessibility::EndFrame();
    Render::EndFrame();
}

// Either both the renderer and the backend take the new size or the old one stays. The stored size
// and FrameState change only after both have agreed.
bool Session::Resize(int width, int height, std::string& error) {
    const int oldWidth = impl_->width, oldHeight = impl_->height;
    if (!Render::Resize(width, height, error)) return false;
    if (!impl_->backend->ResizeScreen(width, height, error)) {
        // The way back gets its own string so that `error` keeps the backend's reason.
        std::string ignored;
        Render::Resize(oldWidth, oldHeight, ignored);
        return false;
    }
    impl_->width = width;
    impl_->height = height;
    FrameState::SetScreenSize(width, height);
    impl_->redrawInFull = true;  // nothing of the old picture is on screen
    return true;
}

std::vector<uint8_t> Session::ReadPixels() const { return Render::ReadScreenPixels(); }

bool Session::SaveScreenshot(const std::string& pngFile, std::string& error) const {
    std::vector<uint8_t> pixels = ReadPixels();
    // A 720x1280 screen must give 3,686,400 bytes. The cast comes first so that the product is
    // computed in size_t and not in int.
    if (pixels.size() != static_cast<std::size_t>(impl_->width) * impl_->height * kBytesPerPixel) {
        error = "cannot write '" + Log::Excerpt(pngFile, Log::kPathExcerptLength) + "': the screen could not be read";
        return false;
    }
    // Blending leaves partial alpha in the framebuffer, but a window shows the
    // screen opaque; so does the picture.
    for (std::size_t alpha = kBytesPerPixel - 1; alpha < pixels.size(); alpha += kBytesPerPixel) pixels[alpha] = 255;
    std::string png;
    // stb_image_write takes a plain function pointer and passes `to` through, so the lambda
    // captures nothing and finds the string there.
    const auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, impl_->width, impl_->height, kBytesPerPixel, pixels.data(),
                                impl_->width * kBytesPerPixel)) {
        error = "cannot encode the screenshot as PNG";
        return false;
    }
    // The PNG is complete in memory before the file is touched, so a failed encoding leaves an
    // existing picture alone.
    return FileIO::WriteFileAtomic(pngFile, png, error);
}

int Session::Width() const { return impl_->width; }
int Session::Height() const { return impl_->height; }

// Until the renderer has a context again, Step returns at once, and queued events stay in the
// queue.
void Session::LoseContext() { Render::LoseContext(); }

}  // namespace Platform
