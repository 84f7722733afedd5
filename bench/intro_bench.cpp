// Frame cost of the intro at 1080x1920: as its ring list grows (rings are
// never removed, but only those younger than 1.25 s are visible; the rest are
// drawn at alpha 0, which the platform skips on the GPU), and frame by frame
// through the whole shipped intro scene with its music.
//
//   build/bench/intro_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <time.h>

#include "platform/core/Audio.h"
#include "platform/core/FrameState.h"
#include "platform/core/Graphics.h"
#include "platform/core/Material.h"
#include "platform/render/GL.h"
#include "platform/runtime/Session.h"
#include "PhoneSession.h"
#include "screens/INTRO.h"
#include "screens/Registration.h"

namespace Calculator {

struct IntroProbe {
    static std::vector<INTRO::CIRCLE>& Rings(INTRO& intro) { return intro.CircleList; }
    static float& Alpha(INTRO& intro) { return intro.Alpha; }
};

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kBeatSeconds = 2.0f / 3.0f;  // the shipped music is at 90 BPM

// `count` rings as the intro leaves them, one shed every beat, newest last.
std::vector<INTRO::CIRCLE> RingsAfterBeats(int count) {
    std::vector<INTRO::CIRCLE> rings;
    for (int k = count - 1; k >= 0; --k) {
        const float age = kBeatSeconds * static_cast<float>(k);
        INTRO::CIRCLE ring({0, 0.095f}, 0.25f + 0.3f * age);
        ring.Wide += 0.04f * age;
        ring.Color -= 0.4f * age;
        rings.push_back(ring);
    }
    return rings;
}

void IntroFrame(benchmark::State& state) {
    Platform::Session& session = BenchSupport::PhoneSession();
    Platform::AudioSource music;
    music.clip = Platform::AudioClip::Load("Intro/Audio/IntroAudio");
    music.loop = true;
    music.Play();
    INTRO intro;
    intro.AttachAudioSource(&music);
    intro.TolvanLogoTexture = Platform::Texture::Load("Intro/Texture/PulseLogoTexture");
    intro.TolvanRectangle = {180, 130, 640, 160};
    intro.ArrowRectangle = {400, 1160, 200, 169};
    intro.SunCenter = {0, 0.095f};
    intro.Start();
    IntroProbe::Alpha(intro) = 1;
    const auto rings = RingsAfterBeats(static_cast<int>(state.range(0)));

    for (auto _ : state) {
        IntroProbe::Rings(intro) = rings;
        Platform::FrameState::BeginFrame(kFrame);
        intro.Update();
        session.RenderFrame([&] { intro.OnGUI(); });
        glFinish();
    }
    state.counters["rings"] = static_cast<double>(rings.size());
}
BENCHMARK(IntroFrame)->Arg(0)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(1.0);

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The processor time of the whole process, the rasteriser's threads with it:
// the work a frame is, where the wall clock also counts waiting on a loaded machine.
double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The fades last a second each (60 frames); the frames between show the
// intro at full opacity, pulsing and shedding rings.
constexpr std::size_t kFadeFrames = 60;

// Every frame of the shipped intro, from the first until the scene changes,
// each finished on the GPU before the next, and after each a fill-floor frame,
// so both are measured under the same load. The first frame, which loads the
// shaders and builds the unit meshes, is reported apart; of the others the
// slowest, the 95th percentile and the median, the medians of the fade-in,
// the frames between and the fade-out, and the median against the fill
// floor's, in wall time and in processor time (`cpu_` counters).
void ShippedIntro(benchmark::State& state) {
    RegisterScreenTypes();
    Platform::Session& session = BenchSupport::PhoneSession();
    std::vector<double> frameMs, floorMs, frameCpuMs, floorCpuMs;
    for (auto _ : state) {
        frameMs.clear();
        floorMs.clear();
        frameCpuMs.clear();
        floorCpuMs.clear();
        if (!session.LoadScene("Intro Scene")) {
            state.SkipWithError("the intro scene did not load");
            return;
        }
        while (frameMs.size() < 60 * 30) {
            const auto start = std::chrono::steady_clock::now();
            const double startCpu = ProcessCpuMs();
            session.Step(kFrame);
            glFinish();
            // The frame that ends with loading the calculator is not an intro frame.
            if (session.SceneName() != "Intro Scene") break;
            frameMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            frameCpuMs.push_back(ProcessCpuMs() - startCpu);
            const double floorStartCpu = ProcessCpuMs();
            floorMs.push_back(BenchSupport::FillFloorFrameMs(session));
            floorCpuMs.push_back(ProcessCpuMs() - floorStartCpu);
        }
        if (std::getenv("INTRO_FRAME_TIMES") != nullptr)
            for (size_t i = 0; i < frameMs.size(); ++i)
                std::fprintf(stderr, "%zu %.2f %.2f\n", i, frameMs[i], frameCpuMs[i]);
    }
    if (frameMs.size() < 2 * kFadeFrames + 2) {
        state.SkipWithError("the intro ended before its two fades");
        return;
    }
    state.counters["first_ms"] = frameMs.front();
    frameMs.erase(frameMs.begin());
    frameCpuMs.erase(frameCpuMs.begin());
    const auto phase = [](const std::vector<double>& ms, std::size_t begin, std::size_t end) {
        return Median(std::vector<double>(ms.begin() + static_cast<std::ptrdiff_t>(begin),
                                          ms.begin() + static_cast<std::ptrdiff_t>(end)));
    };
    state.counters["fade_in_ms"] = phase(frameMs, 0, kFadeFrames);
    state.counters["showing_ms"] = phase(frameMs, kFadeFrames, frameMs.size() - kFadeFrames);
    state.counters["fade_out_ms"] = phase(frameMs, frameMs.size() - kFadeFrames, frameMs.size());
    state.counters["cpu_median_ms"] = Median(frameCpuMs);
    state.counters["cpu_floor_median_ms"] = Median(floorCpuMs);
    state.counters["cpu_median_over_floor"] = Median(frameCpuMs) / Median(floorCpuMs);
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["frames"] = static_cast<double>(frameMs.size());
    state.counters["max_ms"] = frameMs.back();
    state.counters["p95_ms"] = frameMs[frameMs.size() * 95 / 100];
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["floor_median_ms"] = Median(floorMs);
    state.counters["median_over_floor"] = frameMs[frameMs.size() / 2] / Median(floorMs);
}
BENCHMARK(ShippedIntro)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace Calculator

BENCHMARK_MAIN();
