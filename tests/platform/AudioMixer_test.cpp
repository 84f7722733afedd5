// Mixing sources, simulated time, and the spectrum of the mixed output.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "support/TestSupport.h"

using namespace Platform;
using AudioTest::BinCentreHz;
using AudioTest::ConstantClip;
using AudioTest::SineClip;

namespace {

// Plays short synthesised clips through AudioSource objects into the static Mixer and checks what
// comes out. A test gives a source its clip, calls Play, then moves the mixer on with
// AdvanceSimulated or pulls blocks itself with Render. The result is read back as a playback
// position, as rendered samples, through CopyHistory or as a spectrum of the history. Sources are
// locals, so leaving a loop pass or a test takes them out of the mix.
class AudioMixer : public ::testing::Test {
protected:
    // The mixer's history is static and outlives a test, so samples left by the previous one could
    // otherwise show up in a spectrum or a history read.
    void SetUp() override { Mixer::ClearHistory(); }
};

// The position is where the source stands in its clip, not the time since Play: a loop wraps it.
// Seconds times rate can land just beside a whole number, so it is rounded, not cut.
long FramesPlayed(const AudioSource& source) {
    return std::lround(static_cast<double>(source.PlaybackSeconds()) * Mixer::kSampleRate);
}

// Cutting each frame to whole samples would drift: at 144 fps, 144 times 333 is 47952, 48 samples
// short of the second.
TEST_F(AudioMixer, SimulatedTimeMixesExactlyTheElapsedSamples) {
    struct Case {
        double frameSeconds;
        int frames;
        long expectedSamples;
    };
    const Case cases[] = {
        {1.0 / 60, 60, 48000},    // 800 a frame
        {1.0 / 144, 144, 48000},  // 333.33 a frame: the remainder is carried
        {1.0 / 7, 7, 48000},     {0.001, 1000, 48000}, {1.0 / 60, 7, 5600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.frameSeconds << " s");
        Mixer::ClearHistory();
        AudioSource source;
        // Two seconds of clip outlast the longest case, one second, so the source is still playing
        // when its position is read.
        source.clip = ConstantClip(0.25f, 2 * Mixer::kSampleRate);
        source.Play();
        for (int i = 0; i < c.frames; ++i) Mixer::AdvanceSimulated(c.frameSeconds);
        EXPECT_EQ(FramesPlayed(source), c.expectedSamples);
    }
}

TEST_F(AudioMixer, PlaysFromPlayUntilTheClipEndsOrStops) {
    AudioSource source;
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "a source without a clip never plays";

    source.clip = ConstantClip(0.1f, Mixer::kSampleRate);  // one second
    source.Play();
    // 59 frames of 800 samples play 47200 of the clip's 48000. The 60th frame plays exactly the
    // rest, and the source must count as finished in that same frame, not one later.
    for (int frame = 0; frame < 59; ++frame) Mixer::AdvanceSimulated(1.0 / 60);
    EXPECT_TRUE(source.IsPlaying()) << "800 samples are left";
    Mixer::AdvanceSimulated(1.0 / 60);
    EXPECT_FALSE(source.IsPlaying()) << "the last sample has been played";

    source.Play();
    EXPECT_TRUE(source.IsPlaying()) << "Play starts again from the beginning";
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    source.loop = true;
    source.Play();
    // 2.5 seconds over a one-second clip wrap twice and stop halfway through the third pass, at
    // sample 24000.
    Mixer::AdvanceSimulated(2.5);
    EXPECT_TRUE(source.IsPlaying()) << "a looping source keeps playing";
    EXPECT_EQ(FramesPlayed(source), Mixer::kSampleRate / 2);
}

// A volume outside 0..1 plays as the nearest end (NaN as silence): a source
// is never louder than its clip, nor turned upside down.
TEST_F(AudioMixer, SumsSourcesTimesVolumeAndClampsTheOutput) {
    struct Case {
        float sign, firstVolume, secondVolume, expected;
    };
    // The clips hold 0.6 and 0.7, so halves give 0.3 + 0.35 = 0.65. Volumes must be limited before
    // summing: -5 taken as it stands would give -3 + 0.7, clamped to -1, where 0.7 is expected.
    const Case cases[] = {
        {1, 1.0f, 0.0f, 0.6f},   {1, 0.5f, 0.5f, 0.65f}, {1, 1.0f, 1.0f, 1.0f},  // 1.3, clamped
        {-1, 1.0f, 1.0f, -1.0f},                                                 // -1.3, clamped
        {1, 1e30f, 0.0f, 0.6f},  {1, -5.0f, 1.0f, 0.7f}, {1, std::nanf(""), 0.5f, 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volumes " << c.firstVolume << ", " << c.secondVolume);
        // Declared inside the loop so that both are gone before the next case; sources still
        // playing would add to its sum.
        AudioSource first, second;
        first.clip = ConstantClip(c.sign * 0.6f, 1000);
        second.clip = ConstantClip(c.sign * 0.7f, 1000);
        first.volume = c.firstVolume;
        second.volume = c.secondVolume;
        first.Play();
        second.Play();
        // Render writes interleaved frames, so the buffer holds 64 samples for each channel. The
        // clips are mono, and their value is expected in each of them.
        float out[64 * Mixer::kChannels];
        Mixer::Render(out, 64);
        for (float sample : out) ASSERT_FLOAT_EQ(sample, c.expected);
        // CopyHistory gives one channel's samples, not interleaved ones, so 64 floats cover the 64
        // frames. They must match the clamped output: 1.0, not 1.3.
        float history[64];
        Mixer::CopyHistory(1, history, 64);
        for (float sample : history) ASSERT_FLOAT_EQ(sample, c.expected) << "the history holds the output";
    }
}

// Sources are created, started, changed and destroyed on this thread while another one mixes them,
// so the mixer must never touch a source that is already gone.
TEST_F(AudioMixer, SourcesComeAndGoWhileADeviceThreadRenders) {
    std::atomic<bool> running{true};
    std::thread device([&] {
        float block[256 * Mixer::kChannels];
        while (running) {
            Mixer::Render(block, 256);
            std::this_thread::yield();  // a device asks for a block at a time, not back to back
        }
    });
    const AudioClip clip = ConstantClip(0.5f, 4800);
    for (int i = 0; i < 500; ++i) {
        // Destroyed at the end of each pass, usually long before its 4800 samples have run out, so
        // destruction itself has to take a playing source out of the mix.
        auto source = std::make_unique<AudioSource>();
        source->clip = clip;
        source->Play();
        // Set while the device thread mixes it: the mixer reads both on that thread.
        source->volume = 0.5f;
        source->loop = i % 2 == 0;
    }
    running = false;
    // The thread must have ended before the Render below, so that this thread alone is pulling
    // blocks.
    device.join();

    // Every source is gone: nothing is left in the mix.
    float out[128 * Mixer::kChannels];
    Mixer::Render(out, 128);
    // A source left behind would show as 0.5 * 0.5 = 0.25, and a looping one would never run out
    // by itself.
    for (float sample : out) ASSERT_EQ(sample, 0.0f);
}

// Plays `clip` for long enough to fill the largest spectrum window, then
// reads `count` bins of `channel`.
std::vector<float> SpectrumOf(AudioSource& source, int count, int channel = 0) {
    source.Play();
    // Half a second is 24000 frames, more than the 16384 (twice the count) that 8192 bins are read
    // from. The source's clip must last at least that long.
    Mixer::AdvanceSimulated(0.5);
    // Filled with -1 so that a bin left unwritten cannot pass for silence.
    std::vector<float> bins(count, -1.0f);
    AudioListener::GetSpectrumData(bins.data(), count, channel, FFTWindow::Rectangular);
    return bins;
}

TEST_F(AudioMixer, SilenceGivesAnAllZeroSpectrum) {
    AudioSource source;
    source.clip = ConstantClip(0.0f, Mixer::kSampleRate);
    for (float bin : SpectrumOf(source, 256)) ASSERT_EQ(bin, 0.0f);
}

// A bin centre fits a whole number of cycles into the window: bin 8 of 256 is 750 Hz, which is 8
// cycles in 512 frames. With no cut cycle at the ends, even a rectangular window spreads nothing
// into other bins.
TEST_F(AudioMixer, ASineAtABinCentreReadsItsAmplitudeInThatBinOnly) {
    struct Case {
        int count, bin;
        float amplitude;
    };
    const Case cases[] = {{256, 8, 0.5f}, {256, 100, 0.9f}, {64, 3, 0.25f}, {8192, 1000, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " bins, bin " << c.bin);
        AudioSource source;
        source.clip = SineClip(BinCentreHz(c.bin, c.count), c.amplitude, 1.0);
        const std::vector<float> bins = SpectrumOf(source, c.count);
        EXPECT_NEAR(bins[c.bin], c.amplitude, 1e-3f);
        // The limit is on the sum of the other bins and grows with their number: 0.001 a bin on
        // average, so 0.256 for 256 bins.
        const float elsewhere = std::accumulate(bins.begin(), bins.end(), 0.0f) - bins[c.bin];
        EXPECT_LT(elsewhere, 1e-3f * c.count) << "no leakage at a bin centre";
    }
}

TEST_F(AudioMixer, VolumeScalesTheSpectrumOfEachChannel) {
    // Left: a sine at bin 20; right: silence.
    std::vector<float> stereo;
    // Samples are interleaved, left then right, so each pass adds one stereo frame.
    for (int i = 0; i < Mixer::kSampleRate; ++i) {
        stereo.push_back(
            0.8f * static_cast<float>(std::sin(AudioTest::kTwoPi * BinCentreHz(20, 256) * i / Mixer::kSampleRate)));
        stereo.push_back(0.0f);
    }
    const AudioClip clip = AudioClip::FromSamples(stereo, 2, Mixer::kSampleRate);
    for (const float volume : {1.0f, 0.5f, 0.1f}) {
        SCOPED_TRACE(volume);
        AudioSource source;
        source.clip = clip;
        source.volume = volume;
        EXPECT_NEAR(SpectrumOf(source, 256, 0)[20], 0.8f * volume, 1e-3f);
        // SpectrumOf plays the clip again from its start for this second reading. The right
        // channel must be exactly zero: nothing of the left may leak into it.
        const std::vector<float> right = SpectrumOf(source, 256, 1);
        EXPECT_EQ(std::accumulate(right.begin(), right.end(), 0.0f), 0.0f);
    }
}

TEST_F(AudioMixer, BadSpectrumArgumentsAreReportedAndGiveZeros) {
    struct Case {
        int count, channel;
        const char* named;
    };
    // 64 and 8192 bins are read without complaint above, so 32 and 16384 lie just outside the
    // range, and 100 lies inside it but is no power of two. Channels count from 0, so 2 is one
    // past the right channel.
    const Case cases[] = {{100, 0, "count 100"}, {32, 0, "count 32"}, {16384, 0, "count 16384"}, {256, 2, "channel 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        TestSupport::LogRecorder log;
        // The buffer has the size asked for even when that count is refused, since the call must
        // still overwrite all of it with zeros.
        std::vector<float> bins(static_cast<size_t>(c.count), -1.0f);
        AudioListener::GetSpectrumData(bins.data(), c.count, c.channel, FFTWindow::Rectangular);
        for (float bin : bins) ASSERT_EQ(bin, 0.0f);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(c.named), std::string::npos) << log.errors[0];
    }
}

}  // namespace

// A device plays what it pulled some time later: the spectrum must follow
// what it has played, not what was mixed, however deep its queue. A 60 Hz
// app over a device that keeps `leadBlocks` blocks queued ahead of its ear,
// playing silence and then a tone from a known frame: the tone shows only
// once the played position has passed that frame, and fully once the whole
// window read has been heard.
TEST_F(AudioMixer, TheSpectrumFollowsThePlayedPositionNotTheMixedOne) {
    struct Case {
        int blockFrames, leadBlocks;
    };
    // The queues run from 2048 frames (2 of 1024) to 20480 (40 of 512), so the history has to
    // reach back past the deepest queue and a whole window more.
    const Case cases[] = {{1024, 2}, {1024, 11}, {1024, 16}, {512, 40}};
    constexpr int kBins = 256;
    constexpr int kToneBin = 12;
    constexpr float kAmplitude = 0.8f;
    constexpr long kToneStart = 30000;
    constexpr int kAppFrameFrames = Mixer::kSampleRate / 60;
    std::vector<float> samples(kToneStart, 0.0f);
    for (int i = 0; i < Mixer::kSampleRate; ++i)
        samples.push_back(kAmplitude * static_cast<float>(std::sin(AudioTest::kTwoPi * BinCentreHz(kToneBin, kBins) *
                                                                   i / Mixer::kSampleRate)));
    const AudioClip clip = AudioClip::FromSamples(std::move(samples), 1, Mixer::kSampleRate, "tone after silence");

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leadBlocks << " blocks of " << c.blockFrames << " queued");
        Mixer::ClearHistory();
        AudioSource source;
        source.clip = clip;
        source.Play();
        std::vector<float> block(static_cast<size_t>(c.blockFrames) * Mixer::kChannels);
        long mixed = 0, played = 0;
        bool mixedAheadOfTheEar = false;
        while (played < kToneStart + 2 * kBins) {
            // The ear moves first, then the queue is filled up again, as on a device. In the first
            // case played is 800, three blocks bring mixed to 3072, and 2272 frames are unheard.
            played += kAppFrameFrames;
            while (mixed - played < static_cast<long>(c.leadBlocks) * c.blockFrames) {
                Mixer::Render(block.data(), c.blockFrames);
                mixed += c.blockFrames;
            }
            Mixer::SetUnheardFrames(static_cast<int>(mixed - played));
            // Guards against an empty proof: at some moment the whole tone window must have been
            // mixed while the ear was still in silence.
            mixedAheadOfTheEar |= mixed > kToneStart + 2 * kBins && played <= kToneStart;

            std::vector<float> bins(kBins);
            AudioListener::GetSpectrumData(bins.data(), kBins, 0, FFTWindow::Rectangular);
            SCOPED_TRACE(testing::Message() << "played " << played << ", mixed " << mixed);
            // A position between the two bounds, such as 30400, has a window of part silence and
            // part tone, so neither value is expected of it.
            if (played <= kToneStart) {
                ASSERT_EQ(*std::max_element(bins.begin(), bins.end()), 0.0f) << "the tone is not heard yet";
            } else if (played >= kToneStart + 2 * kBins) {
                ASSERT_NEAR(bins[kToneBin], kAmplitude, 1e-3f) << "the whole window read has been heard";
            }
        }
        EXPECT_TRUE(mixedAheadOfTheEar) << "the queue held the tone while silence was being heard";
    }
}

// The history ends `unheard` frames before the newest output, within what it
// keeps: a count beyond the most a device holds reads as that most.
TEST_F(AudioMixer, UnheardFramesMoveTheHistoryBackWithinWhatItKeeps) {
    constexpr int kRamp = 1000;
    std::vector<float> ramp(kRamp);
    // Each sample has its own value, (i + 1) / 1000, so a value read back tells which frame it
    // came from.
    for (int i = 0; i < kRamp; ++i) ramp[i] = static_cast<float>(i + 1) / kRamp;
    AudioSource source;
    source.clip = AudioClip::FromSamples(std::move(ramp), 1, Mixer::kSampleRate, "ramp");
    source.Play();
    std::vector<float> out(static_cast<size_t>(kRamp) * Mixer::kChannels);
    Mixer::Render(out.data(), kRamp);
    struct Case {
        int unheard;
        float lastHeard;
    };
    // The newest frame is 1.0, so 10 unheard frames end the history at 0.99 and 999 at the ramp's
    // first sample. 1000 go back to the silence before it, and a negative count reads as 0.
    const Case cases[] = {
        {0, 1.0f}, {-5, 1.0f}, {10, 0.99f}, {kRamp - 1, 0.001f}, {kRamp, 0.0f}, {1 << 30, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unheard << " frames unheard");
        Mixer::SetUnheardFrames(c.unheard);
        float heard[2];
        Mixer::CopyHistory(0, heard, 2);
        EXPECT_NEAR(heard[1], c.lastHeard, 1e-6f);
        // Samples come oldest first, so heard[0] is one frame, or 0.001, before heard[1], and 0
        // once that falls before the ramp.
        EXPECT_NEAR(heard[0], std::max(0.0f, c.lastHeard - 1.0f / kRamp), 1e-6f);
    }
    Mixer::SetUnheardFrames(1 << 30);
    // Asks for the longest window at the furthest setback, where reading on past the oldest frame
    // kept would be easiest.
    std::vector<float> window(Mixer::kHistoryFrames, -1.0f);
    Mixer::CopyHistory(0, window.data(), Mixer::kHistoryFrames);
    for (float sample : window) ASSERT_EQ(sample, 0.0f) << "nothing older than the history is read";
}
