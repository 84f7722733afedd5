// The mixer and the sources it plays. One lock guards the voices and the
// output history; Render holds it for one block and never allocates.
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/audio/ClipData.h"

namespace Platform {

// A source's playback state, read and advanced by Render under the lock.
struct AudioSource::Voice {
    const AudioSource* owner = nullptr;
    // Sharing ownership keeps the samples alive while they play, even if the source's `clip` is
    // reassigned; the new one is heard from the next Play().
    std::shared_ptr<const AudioClip::Impl> clip;  // what Play() started
    long position = 0;                            // frames into clip->stereo
    bool playing = false;
};

namespace {

constexpr size_t kInitialVoiceCapacity = 64;
// 16384 + 24576 = 40960 frames, so the longest analysis window still fits behind the largest
// unheard stretch.
constexpr int kHistoryCapacity = Mixer::kHistoryFrames + Mixer::kMaxUnheardFrames;

struct MixerState {
    std::mutex mutex;
    std::vector<AudioSource::Voice*> voices;
    // What the listener heard last, and after it what the device still holds.
    std::array<std::array<float, kHistoryCapacity>, Mixer::kChannels> history{};
    int historyWrite = 0;           // next frame to overwrite; the oldest one
    int unheardFrames = 0;          // the newest frames, not played yet
    double simulatedRemainder = 0;  // frames owed (or ahead) by AdvanceSimulated

    MixerState() { voices.reserve(kInitialVoiceCapacity); }
};

// Never destroyed, so sources that outlive static destruction still find it.
MixerState& State() {
    static auto* state = new MixerState;
    return *state;
}

// Adds to `out`, so the buffer must be cleared beforehand. The caller holds the lock, and the clip
// must have at least one frame, or a looping voice would never advance; Play() sees to that.
void MixVoice(AudioSource::Voice& voice, float* out, int frames) {
    // `volume` and `loop` are set on the main thread; a block uses the values
    // they had when it started.
    const float volume = voice.owner->volume.load(std::memory_order_relaxed);
    // NaN fails both comparisons and would pass through the clamp, so it is caught first.
    const float gain =
        std::isnan(volume) ? Mixer::kMinVolume : std::clamp(volume, Mixer::kMinVolume, Mixer::kMaxVolume);
    const bool loop = voice.owner->loop.load(std::memory_order_relaxed);
    const float* samples = voice.clip->stereo.data();
    const long total = voice.clip->MixFrames();
    int done = 0;
    while (done < frames && voice.playing) {
        // At position 900 of 1000, a block of 256 takes 100 frames to the end, then 156 from the
        // start if looping; otherwise the rest of the block gets nothing from this voice.
        const long count = std::min<long>(frames - done, total - voice.position);
        const float* from = samples + voice.position * Mixer::kChannels;
        float* to = out + static_cast<long>(done) * Mixer::kChannels;
        for (long i = 0; i < count * Mixer::kChannels; ++i) to[i] += gain * from[i];
        done += static_cast<int>(count);
        voice.position += count;
        if (voice.position >= total) {
            // Rewound even without looping, so a finished source reports 0 seconds.
            voice.position = 0;
            voice.playing = loop;
        }
    }
}

void AppendHistory(MixerState& state, const float* out, int frames) {
    int write = state.historyWrite;
    for (int i = 0; i < frames; ++i) {
        for (int channel = 0; channel < Mixer::kChannels; ++channel)
            state.history[channel][write] = out[i * Mixer::kChannels + channel];
        if (++write == kHistoryCapacity) write = 0;
    }
    state.historyWrite = write;
}

}  // namespace

namespace Mixer {

void Render(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<long>(frames) * kChannels, 0.0f);
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (AudioSource::Voice* voice : state.voices)
        if (voice->playing) MixVoice(*voice, out, frames);
    // Limited after the whole sum: 0.8 and 0.7 give 1.5, cut to 1, while a third voice at -0.6
    // would bring it back to 0.9 unclipped.
    for (long i = 0; i < static_cast<long>(frames) * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    // Silent blocks are recorded too, so the history keeps pace with the output.
    AppendHistory(state, out, frames);
}

void AdvanceSimulated(double seconds) {
    // Written this way round so that NaN is turned away as well.
    if (!(seconds > 0)) return;
    constexpr int kBlockFrames = 1024;
    static std::array<float, kBlockFrames * kChannels> block;  // main thread only
    MixerState& state = State();
    const double owed = seconds * kSampleRate + state.simulatedRemainder;
    long frames = std::max(0L, std::lround(owed));
    // Two steps worth 480.48 frames each render 480 and then 481, carrying 0.48 and then -0.04, so
    // rounding does not build up.
    state.simulatedRemainder = owed - static_cast<double>(frames);
    while (frames > 0) {
        const int count = static_cast<int>(std::min<long>(frames, kBlockFrames));
        // Render takes the lock itself, and the mutex is not recursive, so it must not be held
        // here.
        Render(block.data(), count);
        frames -= count;
    }
}

bool AnythingPlaying() {
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return std::any_of(state.voices.begin(), state.voices.end(),
                       [](const AudioSource::Voice* voice) { return voice->playing; });
}

void SetUnheardFrames(int frames) {
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.unheardFrames = std::clamp(frames, 0, kMaxUnheardFrames);
}

void CopyHistory(int channel, float* out, int frames) {
    MixerState& state = State();
    frames = std::clamp(frames, 0, kHistoryFrames);
    channel = std::clamp(channel, 0, kChannels - 1);
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto& samples = state.history[channel];
    // The remainder of a negative number is negative, hence the second addition. With the write
    // index at 2000, 1000 frames unheard and 2048 wanted, -1048 becomes 39912: 1048 frames are
    // copied up to the ring's end, then 1000 from its start.
    const int start =
        ((state.historyWrite - state.unheardFrames - frames) % kHistoryCapacity + kHistoryCapacity) % kHistoryCapacity;
    const int firstPart = std::min(frames, kHistoryCapacity - start);
    std::copy_n(samples.begin() + start, firstPart, out);
    std::copy_n(samples.begin(), frames - firstPart, out + firstPart);
}

void ClearHistory() {
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Voices are left alone: a playing source goes on from its position.
    for (auto& channel : state.history) channel.fill(0.0f);
    state.historyWrite = 0;
    state.unheardFrames = 0;
    state.simulatedRemainder = 0;
}

}  // namespace Mixer

AudioSource::AudioSource() : voice_(std::make_unique<Voice>()) {
    // The owner is set before the voice joins the list, where Render may reach it at once from
    // another thread.
    voice_->owner = this;
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.voices.push_back(voice_.get());
}

AudioSource::~AudioSource() {
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Once this is done under the lock, Render can no longer reach the voice, which is freed after
    // the body ends.
    state.voices.erase(std::find(state.voices.begin(), state.voices.end(), voice_.get()));
}

void AudioSource::Play() {
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Playing again restarts from the beginning, and an empty clip leaves the source stopped.
    voice_->clip = clip ? clip.impl() : nullptr;
    voice_->position = 0;
    voice_->playing = voice_->clip != nullptr;
}

void AudioSource::Stop() {
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    voice_->playing = false;
    voice_->position = 0;
}

bool AudioSource::IsPlaying() const {
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return voice_->playing;
}

float AudioSource::PlaybackSeconds() const {
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Positions count mixer frames whatever the clip's own rate: 24000 is 0.5 seconds. This is how
    // far mixing has got, which can be ahead of what is heard.
    return static_cast<float>(static_cast<double>(voice_->position) / Mixer::kSampleRate);
}

}  // namespace Platform
