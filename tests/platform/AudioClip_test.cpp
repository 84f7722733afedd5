// Decoding clips from files and samples, and what bad input gives.
#include <gtest/gtest.h>

#include <filesystem>

#include "AudioTestSupport.h"
#include "platform/audio/ClipData.h"
#include "platform/core/Resources.h"
#include "support/TestSupport.h"

using namespace Platform;

namespace {

// Points the resource root at the committed audio fixtures while it lives.
class AudioFixtures : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = Resources::Root();
        Resources::SetRoot((std::filesystem::path(__FILE__).parent_path() / "fixtures").string());
        Mixer::ClearHistory();
    }
    void TearDown() override { Resources::SetRoot(savedRoot_); }

private:
    std::string savedRoot_;
};

// Mixes `frames` frames now and gives the interleaved output.
std::vector<float> RenderFrames(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * Mixer::kChannels);
    Mixer::Render(out.data(), frames);
    return out;
}

TEST_F(AudioFixtures, DecodesVorbisOnceAndPlaysItAtTheMixRateOnBothChannels) {
    // Made with: sox -n -r 22050 -c 1 Tone750.ogg synth 0.5 sine 750 vol 0.5
    const AudioClip clip = AudioClip::Load("Audio/Tone750");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip.Path(), "Audio/Tone750");
    EXPECT_EQ(clip.Channels(), 1);
    EXPECT_EQ(clip.SampleRate(), 22050);
    EXPECT_EQ(clip.FrameCount(), 11025);
    EXPECT_FLOAT_EQ(clip.LengthSeconds(), 0.5f);
    EXPECT_EQ(AudioClip::Load("Audio/Tone750").impl(), clip.impl()) << "a second load comes from the cache";

    AudioSource source;
    source.clip = clip;
    source.Play();
    const std::vector<float> out = RenderFrames(Mixer::kSampleRate / 4);
    double sumOfSquares = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        ASSERT_EQ(out[i], out[i + 1]) << "mono reaches both channels, frame " << i / 2;
        sumOfSquares += out[i] * out[i];
    }
    EXPECT_NEAR(std::sqrt(sumOfSquares / (out.size() / 2)), 0.5 / std::sqrt(2.0), 0.01) << "the tone's RMS";

    // 750 Hz is the centre of bin 8 of 256: the tone reads its amplitude there.
    std::vector<float> spectrum(256);
    AudioListener::GetSpectrumData(spectrum.data(), 256, 1, FFTWindow::Rectangular);
    EXPECT_NEAR(spectrum[8], 0.5f, 0.02f);
    EXPECT_LT(spectrum[7] + spectrum[9], 0.02f);
}

TEST_F(AudioFixtures, MissingOrBrokenFilesAreReportedWithPathAndReason) {
    struct Case {
        const char* resourcePath;
        const char* reason;  // part of the logged message
    };
    const Case cases[] = {
        {"Audio/NoSuchClip", "no file"},
        {"Audio/NotVorbis", "not an OGG Vorbis file"},
        {"Audio/Truncated", "corrupt"},
        {"../Audio/Tone750", "'..'"},
        // Headers whose rate would size the resampled copy: checked before anything is decoded.
        {"Audio/OneHertz", "sample rate is 1 Hz; 8000 to 192000 Hz are played"},
        {"Audio/RateAboveIntMax", "sample rate is 2415919104 Hz"},
        // A comment length of 2^32 - 1 overflowed the decoder's allocation; comments are not read now.
        {"Audio/HugeCommentLength", "the Vorbis stream is corrupt"},
        // A comment packet too short for its own fields: the decoder read past it.
        {"Audio/ShortCommentPacket", "the Vorbis stream is corrupt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resourcePath);
        TestSupport::LogRecorder log;
        AudioSource source;
        source.clip = AudioClip::Load(c.resourcePath);
        EXPECT_FALSE(source.clip);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(c.resourcePath), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find(c.reason), std::string::npos) << log.errors[0];
        source.Play();
        EXPECT_FALSE(source.IsPlaying());
    }
}

TEST(AudioClipDecoding, AFileOverTheSizeCapIsRefusedUnread) {
    std::string error;
    const std::string huge(kMaxClipFileBytes + 1, '\0');
    EXPECT_FALSE(DecodeVorbis("huge", huge, error));
    EXPECT_EQ(error, "the file has " + std::to_string(huge.size()) + " bytes, more than the " +
                         std::to_string(kMaxClipFileBytes) + " a clip may have");
}

TEST(AudioClipFromSamples, RejectsBadArgumentsNamingThem) {
    struct Case {
        std::vector<float> samples;
        int channels;
        int sampleRate;
        const char* named;
    };
    const Case cases[] = {
        {{0.1f, 0.2f}, 0, 48000, "channels"},
        {{0.1f, 0.2f}, 1, 0, "sampleRate"},
        {{}, 1, 48000, "no samples"},
        {{0.1f, 0.2f, 0.3f}, 2, 48000, "whole frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        TestSupport::LogRecorder log;
        const AudioClip clip = AudioClip::FromSamples(c.samples, c.channels, c.sampleRate, "tone");
        EXPECT_FALSE(clip);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(c.named), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find("tone"), std::string::npos) << log.errors[0];
    }
}

TEST(AudioClipFromSamples, ResamplesLinearlyAndKeepsStereoChannelsApart) {
    Mixer::ClearHistory();
    // A stereo ramp at half the mix rate: every second output frame lies
    // halfway between two input frames.
    constexpr int kInputFrames = 100;
    std::vector<float> ramp;
    for (int i = 0; i < kInputFrames; ++i) {
        ramp.push_back(0.01f * i);
        ramp.push_back(-0.005f * i);
    }
    AudioSource source;
    source.clip = AudioClip::FromSamples(ramp, 2, Mixer::kSampleRate / 2);
    ASSERT_TRUE(source.clip);
    EXPECT_EQ(source.clip.FrameCount(), kInputFrames);
    source.Play();
    const std::vector<float> out = RenderFrames(2 * kInputFrames - 2);
    for (int frame = 0; frame < 2 * kInputFrames - 2; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_NEAR(out[frame * 2], 0.005f * frame, 1e-6f);
        EXPECT_NEAR(out[frame * 2 + 1], -0.0025f * frame, 1e-6f);
    }
}

}  // namespace
