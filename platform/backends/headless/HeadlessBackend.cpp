// The headless backend: a GL 3.3 core context on an EGL display with no
// window or surface (Mesa's surfaceless platform when it is there), no input,
// nothing to show and no audio device. Tests and --headless runs use it.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/backends/Backend.h"
#include "platform/render/GL.h"

namespace Platform {
namespace {

#ifndef EGL_PLATFORM_SURFACELESS_MESA
// Defined here only when the EGL headers don't supply it, so that OpenDisplay builds either way.
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

// Gives string literals, so the caller frees nothing; a code without a case of its own gets the
// generic text.
const char* EglErrorName(EGLint code) {
    switch (code) {
        case EGL_SUCCESS: return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
        case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
        case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
        default: return "an EGL error";
    }
}

// eglGetError reports only the latest EGL call on this thread and resets the code, so call this
// straight after the failing step, before any other EGL call. A failed eglInitialize may read
// "eglInitialize failed (EGL_NOT_INITIALIZED)".
std::string EglFailure(const std::string& step) { return step + " failed (" + EglErrorName(eglGetError()) + ")"; }

// Tries the surfaceless platform first, which needs no display server, and falls through to the
// default display when the extension, its entry point or the display itself is missing.
EGLDisplay OpenDisplay() {
    // Asked without a display, this lists the client's own extensions; an EGL that cannot answer
    // returns null, which must not reach std::string.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    const std::string extensions = clientExtensions ? clientExtensions : "";
    if (extensions.find("EGL_MESA_platform_surfaceless") != std::string::npos) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY) return display;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// Owns the display connection and the context, and releases both in its destructor, however far
// CreateContext got.
class HeadlessBackend final : public Backend {
public:
    ~HeadlessBackend() override {
        if (display_ == EGL_NO_DISPLAY) return;
        // A context that is still current is only marked for deletion, so it is released from the
        // thread first.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        eglTerminate(display_);
    }

    const char* Name() const override { return "headless"; }

    bool CreateContext(int, int, std::string& error) override {
        display_ = OpenDisplay();
        if (display_ == EGL_NO_DISPLAY) {
            error = "no EGL display";
            return false;
        }
        if (!eglInitialize(display_, nullptr, nullptr)) {
            error = EglFailure("eglInitialize");
            // Forgetting the display makes the destructor return early; the failures further down
            // keep it, so that the destructor terminates it.
            display_ = EGL_NO_DISPLAY;
            return false;
        }
        // Without this extension, eglMakeCurrent refuses a context that comes with no surfaces.
        const char* displayExtensions = eglQueryString(display_, EGL_EXTENSIONS);
        if (!displayExtensions ||
            std::string(displayExtensions).find("EGL_KHR_surfaceless_context") == std::string::npos) {
            error = "the EGL display lacks EGL_KHR_surfaceless_context";
            return false;
        }
        // The bound API is per-thread state that starts as OpenGL ES; eglCreateContext reads it,
        // so this has to come first.
        if (!eglBindAPI(EGL_OPENGL_API)) {
            error = EglFailure("eglBindAPI(EGL_OPENGL_API)");
            return false;
        }
        // No surface is ever made, so any surface type will do.
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint configCount = 0;
        // The call can succeed and still match nothing, so the count is checked as well.
        if (!eglChooseConfig(display_, configAttributes, &config, 1, &configCount) || configCount == 0) {
            error = "no EGL config renders desktop OpenGL";
            return false;
        }
        const EGLint contextAttributes[] = {
            EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
        if (context_ == EGL_NO_CONTEXT) {
            error = EglFailure("eglCreateContext (GL 3.3 core)");
            return false;
        }
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            error = EglFailure("eglMakeCurrent");
            return false;
        }
        return true;
    }

    // Adds no events and never asks to quit, so the run has to end by other means.
    bool PollEvents(std::vector<InputEvent>&) override { return true; }
    // Nothing is shown, but each frame is finished: without a swap a software
    // GL keeps queueing the frames' work until a read-back, growing without end.
    void Present(unsigned, int, int) override { glFinish(); }
    bool RealTime() const override { return false; }

    // The pull callback is dropped uncalled, and with no device opened CloseAudio has nothing to
    // release.
    bool OpenAudio(int, AudioPull, std::string& error) override {
        error = "no audio device in headless runs";
        return false;
    }
    void CloseAudio() override {}

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace Platform
