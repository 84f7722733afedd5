#pragma once
// Helpers for the audio tests: synthesised clips.
#include <cmath>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/core/Audio.h"

namespace AudioTest {

constexpr double kTwoPi = 6.283185307179586;

// A mono sine at the mixer's rate, `seconds` long.
inline Platform::AudioClip SineClip(double frequencyHz, float amplitude, double seconds) {
    const int frames = static_cast<int>(seconds * Platform::Mixer::kSampleRate);
    std::vector<float> samples(frames);
    for (int i = 0; i < frames; ++i)
        samples[i] = amplitude * static_cast<float>(std::sin(kTwoPi * frequencyHz * i / Platform::Mixer::kSampleRate));
    return Platform::AudioClip::FromSamples(std::move(samples), 1, Platform::Mixer::kSampleRate, "sine");
}

// A mono clip holding `value` for `frames` samples at the mixer's rate.
inline Platform::AudioClip ConstantClip(float value, long frames) {
    return Platform::AudioClip::FromSamples(std::vector<float>(static_cast<size_t>(frames), value), 1,
                                            Platform::Mixer::kSampleRate, "constant");
}

// The frequency at the centre of spectrum bin `bin` when `count` bins are read.
inline double BinCentreHz(int bin, int count) {
    return static_cast<double>(bin) * Platform::Mixer::kSampleRate / (2.0 * count);
}

}  // namespace AudioTest
