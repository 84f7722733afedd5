#pragma once
// Audio: clips decoded from OGG Vorbis, sources that play them, and the
// spectrum of what the listener hears (the mix after each source's volume).
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class AudioClip {
public:
    struct Impl;

    AudioClip() = default;
    // Decodes "Area/Audio/NameClip" (an .ogg under assets) once and caches it.
    // A missing or broken file is reported with its path; the handle tests false.
    static AudioClip Load(const std::string& resourcePath);
    // A clip from interleaved samples, for tests and synthesised sound. Bad
    // arguments (no samples, channels < 1, a partial frame, rate <= 0) are
    // reported and give an empty handle.
    static AudioClip FromSamples(std::vector<float> interleaved, int channels, int sampleRate,
                                 const std::string& name = "");

    explicit operator bool() const;
    const std::string& Path() const;
    int Channels() const;     // as decoded; the mixer plays every clip in stereo
    int SampleRate() const;   // as decoded; resampled to Mixer::kSampleRate at load
    long FrameCount() const;  // samples per channel, as decoded
    float LengthSeconds() const;

    const std::shared_ptr<Impl>& impl() const { return impl_; }
    explicit AudioClip(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

private:
    std::shared_ptr<Impl> impl_;
};

// Lives on a scene object; the mixer plays every source that exists.
class AudioSource {
public:
    struct Voice;

    AudioSource();
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    AudioClip clip;
    // Read by the mixer, on the audio device's thread, at every block it renders.
    std::atomic<float> volume{1.0f};
    bool playOnAwake = true;
    std::atomic<bool> loop{false};

    void Play();  // `clip` from the start; an empty clip does not play
    void Stop();
    // True from Play() until the clip's end (never, when looping) or Stop().
    bool IsPlaying() const;
    float PlaybackSeconds() const;

private:
    std::unique_ptr<Voice> voice_;  // the mixer's view of this source
};

enum class FFTWindow { Rectangular };

namespace AudioListener {
// Magnitude spectrum of the most recent mixed output of `channel` (0 or 1):
// `count` bins (a power of two from 64 to 8192) from the last 2 x count
// samples; bin k is |X_k| x 2 / (2 x count), so a full-scale sine centred on
// bin k reads 1 there. Main thread only. Bad arguments are reported and give
// zeros.
void GetSpectrumData(float* out, int count, int channel, FFTWindow window);
}  // namespace AudioListener

}  // namespace Platform
