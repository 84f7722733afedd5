#pragma once
// What a decoded clip holds, shared by the loader and the mixer.
#include <string>
#include <vector>

#include "../core/Audio.h"

namespace Platform {

struct AudioClip::Impl {
    std::string path;
    int channels = 0;    // as decoded
    int sampleRate = 0;  // as decoded
    long frameCount = 0; // as decoded
    // Interleaved stereo at Mixer::kSampleRate, ready to be summed.
    std::vector<float> stereo;

    long MixFrames() const { return static_cast<long>(stereo.size() / 2); }
};

}  // namespace Platform
