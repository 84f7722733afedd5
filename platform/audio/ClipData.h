#pragma once
// What a decoded clip holds, shared by the loader and the mixer.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Audio.h"
#include "platform/audio/Mixer.h"

namespace Platform {

struct AudioClip::Impl {
    std::string path;
    int channels = 0;     // as decoded
    int sampleRate = 0;   // as decoded
    long frameCount = 0;  // as decoded
    // Interleaved stereo at Mixer::kSampleRate, ready to be summed.
    std::vector<float> stereo;

    long MixFrames() const { return static_cast<long>(stereo.size() / 2); }
};

// What the decoder accepts: no clip the app plays comes near these, and
// within them the decoded samples and the resampled copy stay bounded.
constexpr std::size_t kMaxClipFileBytes = 16u << 20;
constexpr int kDecoderMemoryBytes = 4 << 20;
constexpr int kMaxChannels = 8;
constexpr unsigned kMinSampleRate = 8000;
constexpr unsigned kMaxSampleRate = 192000;
constexpr int kMaxClipSeconds = 300;
// Five minutes of the mixer's stereo: bounds the decoded samples whatever the
// stream's rate and channels, as the length bounds the resampled copy.
constexpr std::size_t kMaxDecodedSamples = std::size_t(kMaxClipSeconds) * Mixer::kSampleRate * Mixer::kChannels;
// All clips loaded at once: minutes of silence fit in a few KB, so a scene
// naming many would otherwise fill the memory. One clip of the longest.
constexpr std::size_t kMaxLoadedClipSamples = kMaxDecodedSamples;

// Decodes a whole OGG Vorbis file held in `bytes`; null, with why in `error`,
// for anything malformed or outside the limits above.
std::shared_ptr<AudioClip::Impl> DecodeVorbis(const std::string& name, const std::string& bytes, std::string& error);

}  // namespace Platform
