#pragma once
// A browser's drawing buffer sized to the device: the screen's CSS size on
// the page times the device's pixels per CSS pixel, times a scale that the
// frame rate sets. Where frames keep missing the display's rate the scale
// comes down a step at a time, to half; where they have room again it goes
// back up, waiting longer each time a raise had to be taken back.
namespace Platform {

struct BufferSize {
    int width = 0;
    int height = 0;
    bool operator==(const BufferSize& other) const { return width == other.width && height == other.height; }
    bool operator!=(const BufferSize& other) const { return !(*this == other); }
};

// The buffer for a screen of aspect `screenWidth`:`screenHeight` shown whole
// (centred, as object-fit: contain does) in an element of `cssWidth` x
// `cssHeight` CSS pixels: the side that fills the element is rounded to
// whole device pixels, the other follows the screen's aspect. Nothing (0 x 0)
// for an element or a scale without area.
BufferSize FitBuffer(double cssWidth, double cssHeight, double devicePixelRatio, double scale, int screenWidth,
                     int screenHeight);

class BufferScale {
public:
    static constexpr double kFullScale = 1;
    static constexpr double kLowestScale = 0.5;
    static constexpr double kStep = 0.125;

    // The time since the last frame paced by the display (seconds). True when
    // the scale has just changed.
    bool Frame(double interval);
    // Frames that were not paced by the display (a resting or hidden page)
    // tell nothing of its rate: the count starts again.
    void Interrupt();
    // A new scene's first frames build and upload what it draws: they tell
    // nothing of the rate either, and are left out.
    void SceneStarted();
    double Scale() const { return scale_; }

private:
    int frames_ = 0;
    double seconds_ = 0;
    double fastestWindow_ = 0;    // the shortest mean interval of a window so far
    int windowsWithRoom_ = 0;     // in a row
    int windowsBeforeRaise_ = 0;  // 0 until the first lowering
    bool justRaised_ = false;     // the window after a raise has not ended yet
    int settlingFrames_ = 0;      // a new scene's frames still to leave out
    double scale_ = kFullScale;
};

}  // namespace Platform
