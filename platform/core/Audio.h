#pragma once
// Audio: clips decoded from OGG Vorbis, sources that play them, and the
// spectrum of what the listener hears (the mix after each source's volume).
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
    // A clip from interleaved samples, for tests and synthesised sound.
    static AudioClip FromSamples(std::vector<float> interleaved, int channels, int sampleRate,
                                 const std::string& name = "");

    explicit operator bool() const;
    const std::string& Path() const;
    int Channels() const;
    int SampleRate() const;
    long FrameCount() const;  // samples per channel
    float LengthSeconds() const;

    const std::shared_ptr<Impl>& impl() const { return impl_; }
    explicit AudioClip(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

private:
    std::shared_ptr<Impl> impl_;
};

// Lives on a scene object; the mixer plays every source of the active scene.
class AudioSource {
public:
    AudioSource();
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    AudioClip clip;
    float volume = 1.0f;
    bool playOnAwake = true;
    bool loop = false;

    void Play();   // from the start
    void Stop();
    bool IsPlaying() const;
    float PlaybackSeconds() const;
};

enum class FFTWindow { Rectangular };

namespace AudioListener {
// Magnitude spectrum of the most recent mixed output of `channel`, `count`
// bins (a power of two from 64 to 8192). See Mixer.h for the scaling.
void GetSpectrumData(float* out, int count, int channel, FFTWindow window);
}  // namespace AudioListener

}  // namespace Platform
