// The shipped intro music, heard the way the intro screen hears it: 256
// spectrum bins a frame at 60 fps, their mean driving the disc radius and a
// ring shed each time the radius falls after a sharp rise.
#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

#include "AudioTestSupport.h"

using namespace Platform;

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kBins = 256;
constexpr float kRestingRadius = 0.12f;
constexpr float kLoudnessGain = 5.0f;
constexpr float kArmingRise = 0.01f;
constexpr double kBeatSeconds = 2.0 / 3;  // 90 BPM
constexpr int kBeats = 17;                // four bars of four, and the closing chord
constexpr float kQuietMean = 0.004f;      // what the mean falls below before each beat

struct FrameLoudness {
    double endSeconds;
    float mean;
};

std::vector<FrameLoudness> ListenToIntroMusic(AudioSource& source) {
    std::vector<FrameLoudness> frames;
    float bins[kBins];
    for (int frame = 1; source.IsPlaying(); ++frame) {
        Mixer::AdvanceSimulated(kFrameSeconds);
        AudioListener::GetSpectrumData(bins, kBins, 0, FFTWindow::Rectangular);
        frames.push_back({frame * kFrameSeconds, std::accumulate(bins, bins + kBins, 0.0f) / kBins});
    }
    return frames;
}

std::string Describe(const std::vector<FrameLoudness>& frames) {
    std::ostringstream text;
    for (const FrameLoudness& f : frames) text << f.endSeconds << "s " << f.mean << "\n";
    return text.str();
}

TEST(AudioIntroMusic, ShedsOneRingPerBeatWithTheDiscInRange) {
    Mixer::ClearHistory();
    AudioSource source;
    source.clip = AudioClip::Load("Intro/Audio/IntroAudio");
    ASSERT_TRUE(source.clip);
    EXPECT_GE(source.clip.LengthSeconds(), 10.0f);
    EXPECT_LE(source.clip.LengthSeconds(), 15.0f);
    source.Play();
    const std::vector<FrameLoudness> frames = ListenToIntroMusic(source);

    int rings = 0;
    bool armed = false;
    float oldRadius = 0, largestRadius = 0;
    for (const FrameLoudness& f : frames) {
        const float radius = kRestingRadius + kLoudnessGain * f.mean;
        if (radius < oldRadius && armed) {
            ++rings;
            armed = false;
        }
        if (radius > oldRadius + kArmingRise) armed = true;
        oldRadius = radius;
        largestRadius = std::max(largestRadius, radius);
    }
    EXPECT_NEAR(rings, kBeats, 1) << Describe(frames);
    EXPECT_GE(largestRadius, 0.2f);
    EXPECT_LE(largestRadius, 0.35f);

    // Between beats the music goes nearly quiet: the frame ending on each beat.
    for (int beat = 1; beat < kBeats; ++beat) {
        const size_t frameBeforeBeat = static_cast<size_t>(std::lround(beat * kBeatSeconds / kFrameSeconds)) - 1;
        ASSERT_LT(frameBeforeBeat, frames.size());
        EXPECT_LT(frames[frameBeforeBeat].mean, kQuietMean) << "before beat " << beat;
    }
}

}  // namespace
