// The spectrum of what the listener hears: a real FFT of the mixer's output
// that the device played last, one cached plan and buffer set per size.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <kissfft/kiss_fftr.h>

#include "platform/core/Audio.h"
#include "platform/core/Log.h"
#include "platform/audio/Mixer.h"

namespace Platform {
namespace {

constexpr int kMinBins = 64;
constexpr int kMaxBins = Mixer::kHistoryFrames / 2;

struct SpectrumPlan {
    explicit SpectrumPlan(int bins)
        : config(kiss_fftr_alloc(2 * bins, 0, nullptr, nullptr)), samples(2 * bins), spectrum(bins + 1) {}
    ~SpectrumPlan() { kiss_fftr_free(config); }
    SpectrumPlan(const SpectrumPlan&) = delete;
    SpectrumPlan& operator=(const SpectrumPlan&) = delete;

    kiss_fftr_cfg config;
    std::vector<float> samples;
    std::vector<kiss_fft_cpx> spectrum;
};

SpectrumPlan& PlanFor(int bins) {
    static auto* plans = new std::map<int, std::unique_ptr<SpectrumPlan>>;  // main thread only
    std::unique_ptr<SpectrumPlan>& plan = (*plans)[bins];
    if (!plan) plan = std::make_unique<SpectrumPlan>(bins);
    return *plan;
}

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

void ReportBadArgument(const std::string& problem) { Log::Error("AudioListener::GetSpectrumData: " + problem); }

}  // namespace

namespace AudioListener {

void GetSpectrumData(float* out, int count, int channel, FFTWindow window) {
    if (!out) {
        ReportBadArgument("the output buffer is null");
        return;
    }
    if (!IsPowerOfTwo(count) || count < kMinBins || count > kMaxBins) {
        ReportBadArgument("count " + std::to_string(count) + " is not a power of two from " + std::to_string(kMinBins) +
                          " to " + std::to_string(kMaxBins));
        std::fill(out, out + std::max(count, 0), 0.0f);
        return;
    }
    if (channel < 0 || channel >= Mixer::kChannels) {
        ReportBadArgument("channel " + std::to_string(channel) + " is not 0 or 1");
        std::fill(out, out + count, 0.0f);
        return;
    }
    // The one window there is takes the samples as they are.
    static_cast<void>(window);

    SpectrumPlan& plan = PlanFor(count);
    Mixer::CopyHistory(channel, plan.samples.data(), 2 * count);
    kiss_fftr(plan.config, plan.samples.data(), plan.spectrum.data());
    // 2 / N with N = 2 x count samples: a sine of amplitude A centred on a bin reads A.
    const float scale = 1.0f / static_cast<float>(count);
    for (int k = 0; k < count; ++k) out[k] = std::hypot(plan.spectrum[k].r, plan.spectrum[k].i) * scale;
}

}  // namespace AudioListener
}  // namespace Platform
