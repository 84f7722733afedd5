// The window on a desktop: SDL2 for the window, GL context, input and sound.
#include <SDL2/SDL.h>
#ifdef DESKTOP_QUIET_ALSA
#include <alsa/asoundlib.h>
#endif
#ifdef DESKTOP_X11_ERRORS
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/GL.h"
#include "platform/backends/Backend.h"
#include "platform/backends/Letterbox.h"

namespace Platform {
namespace {

constexpr const char* kWindowTitle = "Pulse Calculator";
constexpr float kWindowShareOfDisplay = 0.9f;
// When the swap does not wait for the display's refresh, the loop paces itself.
constexpr int kPacedFramesPerSecond = 60;
constexpr double kFramePeriodSeconds = 1.0 / kPacedFramesPerSecond;
constexpr int kAudioBufferFrames = 1024;
constexpr SDL_FingerID kNoFinger = -1;

bool NoDisplayServer() {
#if defined(__linux__)
    const auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return !value || !*value;
    };
    return unset("DISPLAY") && unset("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

// The sound library's own messages (ALSA's, when there is no card) would
// come before the app's one clear line about the missing device.
#ifdef DESKTOP_QUIET_ALSA
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

void SilenceSoundLibrary() {
#ifdef DESKTOP_QUIET_ALSA
    snd_lib_error_set_handler(IgnoreAlsaMessage);
#endif
}

// A window destroyed from outside, or a display that goes away, would end the
// process with Xlib's own report of the failed request; the app ends with one
// line of its own. Xlib offers no way back from a lost display, and a lost
// window leaves nothing to draw on, so both end the run as failed.
#ifdef DESKTOP_X11_ERRORS
constexpr int kLostWindowExitCode = 1;

[[noreturn]] void EndWithLostWindow(const std::string& what) {
    Log::Error(what);
    std::_Exit(kLostWindowExitCode);
}

// The GL extension reports a destroyed window with codes of its own, offset by
// the extension's first error number on this display.
constexpr int kGlxBadDrawable = 2;
constexpr int kGlxBadCurrentWindow = 5;
constexpr int kGlxBadCurrentDrawable = 11;
constexpr int kGlxBadWindow = 12;

bool IsGlxDrawableError(Display* display, int errorCode) {
    int opcode = 0, firstEvent = 0, firstError = 0;
    if (!XQueryExtension(display, "GLX", &opcode, &firstEvent, &firstError)) return false;
    const int code = errorCode - firstError;
    return code == kGlxBadDrawable || code == kGlxBadCurrentWindow || code == kGlxBadCurrentDrawable ||
           code == kGlxBadWindow;
}

int OnXError(Display* display, XErrorEvent* event) {
    if (event->error_code == BadDrawable || event->error_code == BadWindow ||
        IsGlxDrawableError(display, event->error_code))
        EndWithLostWindow("the window was closed or destroyed from outside the app");
    EndWithLostWindow("the display refused a request (X error " + std::to_string(event->error_code) + ", request " +
                      std::to_string(event->request_code) + ")");
}

int OnXIOError(Display*) { EndWithLostWindow("the connection to the display was lost"); }
#endif

void WatchForLostWindow() {
#ifdef DESKTOP_X11_ERRORS
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
#endif
}

class DesktopBackend final : public Backend {
public:
    ~DesktopBackend() override {
        CloseAudio();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_Quit();
    }

    const char* Name() const override { return "desktop"; }

    bool CreateContext(int screenWidth, int screenHeight, std::string& error) override {
        screenWidth_ = screenWidth;
        screenHeight_ = screenHeight;
        if (NoDisplayServer()) {
            error = "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return false;
        }
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("there is no display: SDL cannot start video: ") + SDL_GetError();
            return false;
        }
        videoStarted_ = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
            error = std::string("there is no display: SDL fell back to the '") + (driver ? driver : "none") +
                    "' video driver, which shows nothing";
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        int windowWidth = 0, windowHeight = 0;
        InitialWindowSize(windowWidth, windowHeight);
        window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                   windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error = std::string("cannot create a GL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        // After SDL's own set-up, whose probes expect errors and catch them.
        WatchForLostWindow();
        if (SDL_GL_SetSwapInterval(1) != 0)
            Log::Info("this display does not set the frame rate; the app keeps to " +
                      std::to_string(kPacedFramesPerSecond) + " frames a second by itself");
        lastPresent_ = SDL_GetPerformanceCounter();
        return true;
    }

    bool PollEvents(std::vector<InputEvent>& out) override {
        SDL_Event event;
        bool keepRunning = true;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT: keepRunning = false; break;
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_CLOSE) keepRunning = false;
                    if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        exposed_ = true;
                    break;
                case SDL_KEYDOWN:
                    if (event.key.keysym.sym == SDLK_ESCAPE) keepRunning = false;
                    if (event.key.keysym.sym == SDLK_c && (event.key.keysym.mod & KMOD_CTRL)) CopyScreenText();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    // Touches also arrive as emulated mouse events; the finger events carry them.
                    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                    mousePressed_ = true;
                    out.push_back({EventType::MouseDown, FromWindowPoint(event.button.x, event.button.y)});
                    break;
                case SDL_MOUSEMOTION:
                    if (event.motion.which == SDL_TOUCH_MOUSEID || !mousePressed_) break;
                    out.push_back({EventType::MouseDrag, FromWindowPoint(event.motion.x, event.motion.y)});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                        !mousePressed_)
                        break;
                    mousePressed_ = false;
                    out.push_back({EventType::MouseUp, FromWindowPoint(event.button.x, event.button.y)});
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: HandleFinger(event.tfinger, out); break;
                default: break;
            }
        }
        return keepRunning;
    }

    void CopyToClipboard(const std::string& text) override {
        if (SDL_SetClipboardText(text.c_str()) != 0) Log::Error(std::string("cannot copy: ") + SDL_GetError());
    }

    void Present(unsigned screenFramebuffer, int screenWidth, int screenHeight) override {
        int drawableWidth = 0, drawableHeight = 0;
        SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
        const Letterbox box =
            FitScreen(static_cast<float>(drawableWidth), static_cast<float>(drawableHeight), screenWidth, screenHeight);
        // Blits and clears ignore the viewport; the scissor and clear colour are
        // the renderer's, so they are put back afterwards.
        const GLboolean scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
        GLfloat clearColor[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFramebuffer);
        // The bars are symmetric, so the top offset serves as the bottom one in GL's y-up window.
        const GLint left = static_cast<GLint>(box.x + 0.5f), bottom = static_cast<GLint>(box.y + 0.5f);
        glBlitFramebuffer(0, 0, screenWidth, screenHeight, left, bottom, drawableWidth - left, drawableHeight - bottom,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        SDL_GL_SwapWindow(window_);
        exposed_ = false;
        glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
        glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
        if (scissorWasOn) glEnable(GL_SCISSOR_TEST);
        PaceFrame();
    }

    // An unchanged frame swaps nothing, unless the window lost its picture.
    void KeepPicture(unsigned screenFramebuffer, int screenWidth, int screenHeight) override {
        if (exposed_)
            Present(screenFramebuffer, screenWidth, screenHeight);
        else
            PaceFrame();
    }

    bool RealTime() const override { return true; }

    bool OpenAudio(int sampleRate, AudioPull pull, std::string& error) override {
        pull_ = std::move(pull);
        SilenceSoundLibrary();
        std::string realDeviceError;
        if (OpenAudioDevice(sampleRate, realDeviceError)) return true;
        // No sound card (or no sound server): play into SDL's silent driver so
        // that audio still advances with the wall clock.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string dummyError;
        if (OpenAudioDevice(sampleRate, dummyError)) {
            Log::Info("no sound device (" + realDeviceError + "); audio plays silently");
            return true;
        }
        error = "no sound device (" + realDeviceError + "), and the silent driver failed too (" + dummyError + ")";
        return false;
    }

    void CloseAudio() override {
        if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
        audioDevice_ = 0;
    }

    // While nothing plays the device is paused: no callback pulls silence,
    // and the mixer follows the frames' time until a sound starts again.
    void SetAudioWanted(bool wanted) override {
        if (audioDevice_ != 0 && wanted != AudioRunning()) SDL_PauseAudioDevice(audioDevice_, wanted ? 0 : 1);
    }

    bool AudioRunning() const override {
        return audioDevice_ != 0 && SDL_GetAudioDeviceStatus(audioDevice_) == SDL_AUDIO_PLAYING;
    }

    // SDL plays the block a callback mixed after the one the device is on:
    // about one buffer lies between the mixing and the ear.
    int AudioFramesUnheard() const override { return AudioRunning() ? deviceBufferFrames_ : 0; }

private:
    // Ctrl+C copies what the screen offers to copy (the calculator's display).
    void CopyScreenText() {
        if (const AccessibleRegion* copyable = Accessibility::CopyableRegion()) CopyToClipboard(copyable->text);
    }

    void InitialWindowSize(int& width, int& height) const {
        SDL_Rect usable{0, 0, screenWidth_, screenHeight_};
        SDL_GetDisplayUsableBounds(0, &usable);
        const float scale =
            std::min(kWindowShareOfDisplay * usable.h / screenHeight_, kWindowShareOfDisplay * usable.w / screenWidth_);
        width = std::max(1, static_cast<int>(screenWidth_ * scale));
        height = std::max(1, static_cast<int>(screenHeight_ * scale));
    }

    // Window coordinates (which differ from drawable pixels on HiDPI
    // displays) to screen pixels, through the letterbox.
    Vec2 FromDrawablePoint(float x, float y) const {
        int drawableWidth = 0, drawableHeight = 0;
        SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
        return ToScreenPixels(FitScreen(static_cast<float>(drawableWidth), static_cast<float>(drawableHeight),
                                        screenWidth_, screenHeight_),
                              x, y);
    }

    Vec2 FromWindowPoint(int x, int y) const {
        int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
        return FromDrawablePoint(static_cast<float>(x) * drawableWidth / std::max(1, windowWidth),
                                 static_cast<float>(y) * drawableHeight / std::max(1, windowHeight));
    }

    // One finger at a time acts as the pointer; others are ignored.
    void HandleFinger(const SDL_TouchFingerEvent& finger, std::vector<InputEvent>& out) {
        int drawableWidth = 0, drawableHeight = 0;
        SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
        const Vec2 position = FromDrawablePoint(finger.x * drawableWidth, finger.y * drawableHeight);
        if (finger.type == SDL_FINGERDOWN && activeFinger_ == kNoFinger) {
            activeFinger_ = finger.fingerId;
            out.push_back({EventType::MouseDown, position});
        } else if (finger.fingerId == activeFinger_ && finger.type == SDL_FINGERMOTION) {
            out.push_back({EventType::MouseDrag, position});
        } else if (finger.fingerId == activeFinger_ && finger.type == SDL_FINGERUP) {
            activeFinger_ = kNoFinger;
            out.push_back({EventType::MouseUp, position});
        }
    }

    // Sleeps out the rest of the frame when the swap returned early, so the
    // loop never spins without vsync.
    void PaceFrame() {
        const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
        const double spent = (SDL_GetPerformanceCounter() - lastPresent_) / ticksPerSecond;
        if (spent < kFramePeriodSeconds) SDL_Delay(static_cast<Uint32>((kFramePeriodSeconds - spent) * 1000));
        lastPresent_ = SDL_GetPerformanceCounter();
    }

    bool OpenAudioDevice(int sampleRate, std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = sampleRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 2;
        wanted.samples = kAudioBufferFrames;
        wanted.callback = [](void* self, Uint8* stream, int bytes) {
            constexpr int kBytesPerFrame = 2 * sizeof(float);
            static_cast<DesktopBackend*>(self)->pull_(reinterpret_cast<float*>(stream), bytes / kBytesPerFrame);
        };
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (audioDevice_ == 0) {
            error = SDL_GetError();
            return false;
        }
        deviceBufferFrames_ = obtained.samples;
        return true;  // paused until something plays
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoStarted_ = false;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool mousePressed_ = false;
    SDL_FingerID activeFinger_ = kNoFinger;
    Uint64 lastPresent_ = 0;
    bool exposed_ = false;  // the window asked to be painted again since the last swap
    AudioPull pull_;
    SDL_AudioDeviceID audioDevice_ = 0;
    int deviceBufferFrames_ = 0;  // frames of one callback, as the device obtained them
};

}  // namespace

std::unique_ptr<Backend> CreateDesktopBackend() { return std::make_unique<DesktopBackend>(); }

}  // namespace Platform
