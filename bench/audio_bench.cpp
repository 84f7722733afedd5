// Cost of the audio work done every frame: the listener's spectrum, and the
// mixer filling a device block.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/core/Audio.h"

using namespace Platform;

namespace {

constexpr int kDeviceBlockFrames = 1024;

// One second of sound at half amplitude. Squaring the index modulo 9973 makes the phase jump about
// between neighbouring samples: index 99 gives 9801, index 100 gives 27.
AudioClip NoiseLikeClip() {
    std::vector<float> samples(static_cast<size_t>(Mixer::kSampleRate) * Mixer::kChannels);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(0.37f * static_cast<float>(i * i % 9973));
    return AudioClip::FromSamples(std::move(samples), Mixer::kChannels, Mixer::kSampleRate, "bench");
}

// The intro reads 256 bins every frame; larger sizes show how it scales.
void BM_SpectrumData(benchmark::State& state) {
    const int bins = static_cast<int>(state.range(0));
    AudioSource source;
    source.clip = NoiseLikeClip();
    source.loop = true;
    source.Play();
    // Runs once, ahead of the timed loop, which makes no such call itself.
    Mixer::AdvanceSimulated(0.5);
    std::vector<float> out(bins);
    for (auto _ : state) {
        AudioListener::GetSpectrumData(out.data(), bins, 0, FFTWindow::Rectangular);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SpectrumData)->Arg(256)->Arg(1024)->Arg(8192);

void BM_RenderDeviceBlock(benchmark::State& state) {
    const AudioClip clip = NoiseLikeClip();
    // Sized up front, so no source changes address after its Play().
    std::vector<AudioSource> sources(static_cast<size_t>(state.range(0)));
    for (AudioSource& source : sources) {
        source.clip = clip;
        // The clip lasts only a second, far less than the loop renders; without looping, later
        // iterations would mix sources that had ended.
        source.loop = true;
        source.Play();
    }
    // Render counts frames, the buffer single samples, hence the factor of kChannels.
    std::vector<float> block(kDeviceBlockFrames * Mixer::kChannels);
    for (auto _ : state) {
        Mixer::Render(block.data(), kDeviceBlockFrames);
        benchmark::DoNotOptimize(block.data());
    }
    // Items are frames, so the reported rate divided by kSampleRate tells how many times faster
    // than real time the mixer runs.
    state.SetItemsProcessed(state.iterations() * kDeviceBlockFrames);
}
BENCHMARK(BM_RenderDeviceBlock)->Arg(1)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
