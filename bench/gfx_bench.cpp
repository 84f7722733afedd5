// Cost of one GFX shape call on a 1080 x 1920 screen: the processor's share
// apart from the GL driver (submission off), with the heap allocations it
// makes; and the whole cost on this machine's GL, waited for with glFinish
// after every call and after batches of calls.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "drawing/GFX.h"
#include "platform/core/Capture.h"
#include "platform/render/GL.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Session.h"
#include "AllocationCounter.h"
#include "PhoneSession.h"

namespace {
using Platform::ColorF;
using Velko::GFX;

const Platform::Vec3 kCentre{0.05f, 0.1f, 0};
const ColorF kColour{0.9f, 0.2f, 0.25f, 0.9f};

struct Shape {
    const char* name;
    std::function<void()> draw;
};

const Shape kShapes[] = {
    {"DrawCircle", [] { GFX::DrawCircle(kCentre, kColour, 0.3f); }},
    {"DrawCircleFill", [] { GFX::DrawCircleFill(kCentre, kColour, 0.3f); }},
    {"DrawCircleBar", [] { GFX::DrawCircleBar(kCentre, kColour, 0.25f, 0.3f); }},
    {"DrawLine", [] { GFX::DrawLine({-0.3f, -0.2f, 0}, {0.3f, 0.25f, 0}, kColour, 1); }},
    {"DrawCircleSlice", [] { GFX::DrawCircleSlice(kCentre, kColour, 0.1f, 0.35f, 0.15f, 0.3f); }},
    {"DrawCircleSliceFill", [] { GFX::DrawCircleSliceFill(kCentre, kColour, 0.1f, 0.35f, 0.15f, 0.3f); }},
    {"DrawRotator", [] { GFX::DrawRotator(kCentre, kColour, 0.25f, 0.3f); }},
};

// How the GL cases flush: after every call, or after a frame-like batch.
constexpr int kCallsPerBatch = 10;

// Runs the benchmark loop inside a repaint of the headless screen, after one
// call that loads the shader and builds the mesh. Each iteration makes
// `calls` calls, then waits for the GL to finish them when submitting.
void DrawInFrame(benchmark::State& state, const Shape& shape, bool submit, int calls) {
    Platform::Capture::SetEnabled(false);
    Platform::Render::SetSubmission(submit);
    BenchSupport::PhoneSession().RenderFrame([&] {
        shape.draw();
        const long allocationsBefore = BenchSupport::allocationCount;
        for (auto _ : state) {
            for (int call = 0; call < calls; ++call) shape.draw();
            if (submit) glFinish();
        }
        const double callCount = static_cast<double>(state.iterations()) * calls;
        state.counters["allocs_per_call"] = BenchSupport::AllocationsPerCall(allocationsBefore, callCount);
        state.counters["time_per_call"] =
            benchmark::Counter(callCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    });
    Platform::Render::SetSubmission(true);
}

void CpuCost(benchmark::State& state, const Shape& shape) { DrawInFrame(state, shape, false, 1); }
void GlCostFinishingEachCall(benchmark::State& state, const Shape& shape) { DrawInFrame(state, shape, true, 1); }
void GlCostInBatches(benchmark::State& state, const Shape& shape) {
    DrawInFrame(state, shape, true, kCallsPerBatch);
}
}  // namespace

int main(int argc, char** argv) {
    BenchSupport::PhoneSession();
    for (const Shape& shape : kShapes) {
        benchmark::RegisterBenchmark((std::string("Cpu/") + shape.name).c_str(), CpuCost, shape);
        benchmark::RegisterBenchmark((std::string("Gl/") + shape.name).c_str(), GlCostFinishingEachCall, shape)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("GlBatch10/") + shape.name).c_str(), GlCostInBatches, shape)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
