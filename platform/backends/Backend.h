#pragma once
// The one small interface between the runtime and a backend: a GL
// context, input, presenting the screen framebuffer, and an audio device.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Accessibility.h"
#include "platform/core/Gui.h"

namespace Platform {

struct InputEvent {
    EventType type = EventType::MouseDown;  // MouseDown, MouseDrag, MouseUp or Other
    Vec2 position;                          // already in screen pixels
};

// Fills `out` with `frames` interleaved stereo float samples.
using AudioPull = std::function<void(float* out, int frames)>;

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    // Makes a GL 3.3 core (or GLES 3.0) context current for a phone screen of
    // screenWidth x screenHeight pixels.
    virtual bool CreateContext(int screenWidth, int screenHeight, std::string& error) = 0;
    // The screen takes a new size between frames (the renderer already has
    // it): a backend drawing on its own framebuffer resizes that, and input
    // maps to the new size. False, with why, when it cannot.
    virtual bool ResizeScreen(int screenWidth, int screenHeight, std::string& error) {
        (void)screenWidth, (void)screenHeight, (void)error;
        return true;
    }
    // Appends pending input; gives false when the user asked to quit.
    virtual bool PollEvents(std::vector<InputEvent>& out) = 0;
    // True when the context's own framebuffer is the phone screen (a canvas
    // of the screen's size): frames are drawn straight into it.
    virtual bool DrawsOnDefaultFramebuffer() const { return false; }
    // Shows the screen framebuffer (a GL framebuffer object, or 0) in the window.
    virtual void Present(unsigned screenFramebuffer, int screenWidth, int screenHeight) = 0;
    // Instead of Present for a frame that repeats the picture shown (nothing
    // was drawn): the window keeps showing it, repainting it where the system
    // asks (an exposed window) from the screen framebuffer, which still holds it.
    virtual void KeepPicture(unsigned screenFramebuffer, int screenWidth, int screenHeight) {
        (void)screenFramebuffer, (void)screenWidth, (void)screenHeight;
    }
    // True once after the picture shown was lost (a resized canvas, a
    // restored context): the next frame is then drawn in full.
    virtual bool TakePictureLost() { return false; }
    // True when frames follow the wall clock and audio plays on a device.
    virtual bool RealTime() const = 0;
    // Starts a device that calls `pull` from its own thread (or, on the web,
    // from the page's).
    virtual bool OpenAudio(int sampleRate, AudioPull pull, std::string& error) = 0;
    // False while an opened device is held back (a browser keeps audio
    // suspended until the user touches the page, or for good): the mixer then
    // follows the frames' time.
    virtual bool AudioRunning() const { return true; }
    // Frames pulled but not heard yet (the device's queue and output
    // latency), so that the spectrum follows the sound, not the mixing.
    virtual int AudioFramesUnheard() const { return 0; }
    // Told every frame whether anything plays: a device that can rest (the
    // page's) suspends while nothing does and resumes when something starts.
    virtual void SetAudioWanted(bool wanted) { (void)wanted; }
    virtual void CloseAudio() = 0;
    // Puts text the user asked to copy on the system clipboard, where there is one.
    virtual void CopyToClipboard(const std::string& text) { (void)text; }
    // The regions the frame just shown published, for the system's screen
    // reader, where the backend has one to tell.
    virtual void ShowAccessibleRegions(const std::vector<AccessibleRegion>& regions) { (void)regions; }
    // True while assets are still on their way (the page fetches some after
    // its first frame); a requested change of scene waits until they are here.
    virtual bool AssetsArriving() const { return false; }
};

std::unique_ptr<Backend> CreateHeadlessBackend();
// Defined by the desktop backend library, which every build but the web one
// links into the app (the web build calls CreateWebBackend instead).
std::unique_ptr<Backend> CreateDesktopBackend();
// Defined by the web backend library (web builds): the page's canvas.
std::unique_ptr<Backend> CreateWebBackend();

}  // namespace Platform
