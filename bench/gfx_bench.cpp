// Cost of one GFX shape call on a 1080 x 1920 screen: the processor's share
// apart from the GL driver (submission off), with the heap allocations it
// makes; and the whole cost on this machine's GL, waited for with glFinish
// after every call and after batches of calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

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
const Platform::RectF kBox{-0.3f, -0.2f, 0.6f, 0.4f};
constexpr float kArc = 0.08f;

struct Shape {
    const char* name;
    std::function<void()> draw;
};

// The calls' arguments, read through a pointer that the optimiser cannot see
// through. Known at compile time, they would let it work out the calls'
// sines, cosines and divisions once for all of them, which no app's draws
// allow.
struct Arguments {
    Platform::Vec3 centre = kCentre;
    ColorF colour = kColour;
    Platform::RectF box = kBox;
    float arc = kArc;
    float radius = 0.3f, innerRadius = 0.25f, sliceInnerRadius = 0.15f;
    float sliceStart = 0.1f, sliceEnd = 0.35f;
    Platform::Vec3 lineStart{-0.3f, -0.2f, 0}, lineEnd{0.3f, 0.25f, 0};
    float blur = 1;
};
const Arguments kArguments;

// A shape drawn from the arguments, read anew at every call.
template <class Draw>
std::function<void()> WithArguments(Draw draw) {
    return [draw] {
        const Arguments* arguments = &kArguments;
        benchmark::DoNotOptimize(arguments);
        draw(*arguments);
    };
}

const Shape kShapes[] = {
    {"DrawCircle", WithArguments([](const Arguments& a) { GFX::DrawCircle(a.centre, a.colour, a.radius); })},
    {"DrawCircleFill", WithArguments([](const Arguments& a) { GFX::DrawCircleFill(a.centre, a.colour, a.radius); })},
    {"DrawCircleBar",
     WithArguments([](const Arguments& a) { GFX::DrawCircleBar(a.centre, a.colour, a.innerRadius, a.radius); })},
    {"DrawLine", WithArguments([](const Arguments& a) { GFX::DrawLine(a.lineStart, a.lineEnd, a.colour, a.blur); })},
    {"DrawCircleSlice", WithArguments([](const Arguments& a) {
         GFX::DrawCircleSlice(a.centre, a.colour, a.sliceStart, a.sliceEnd, a.sliceInnerRadius, a.radius);
     })},
    {"DrawCircleSliceFill", WithArguments([](const Arguments& a) {
         GFX::DrawCircleSliceFill(a.centre, a.colour, a.sliceStart, a.sliceEnd, a.sliceInnerRadius, a.radius);
     })},
    {"DrawRotator",
     WithArguments([](const Arguments& a) { GFX::DrawRotator(a.centre, a.colour, a.innerRadius, a.radius); })},
    {"DrawRectangle", WithArguments([](const Arguments& a) { GFX::DrawRectangle(a.box, a.colour); })},
    {"DrawRectangleFill", WithArguments([](const Arguments& a) { GFX::DrawRectangleFill(a.box, a.colour); })},
    {"DrawRectangleArc", WithArguments([](const Arguments& a) { GFX::DrawRectangleArc(a.box, a.colour, a.arc); })},
    {"DrawRectangleArcFill",
     WithArguments([](const Arguments& a) { GFX::DrawRectangleArcFill(a.box, a.colour, a.arc); })},
    // A fill with its outline over it, as screens draw them: the fill joins
    // no GL draw of its own kind without its bounds being worked out.
    {"DrawRectangleArcFill+DrawRectangleArc", WithArguments([](const Arguments& a) {
         GFX::DrawRectangleArcFill(a.box, a.colour, a.arc);
         GFX::DrawRectangleArc(a.box, a.colour, a.arc);
     })},
};

// How the GL cases flush: after every call, or after a frame-like batch.
constexpr int kCallsPerBatch = 10;

double MicrosecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// The median and 95th percentile of the calls' times, beside the mean that
// the library reports.
void ReportSpread(benchmark::State& state, std::vector<double>& microseconds) {
    if (microseconds.empty()) return;
    std::sort(microseconds.begin(), microseconds.end());
    state.counters["median_us"] = microseconds[microseconds.size() / 2];
    state.counters["p95_us"] = microseconds[microseconds.size() * 95 / 100];
}

// Runs the benchmark loop inside a repaint of the headless screen, after one
// call that loads the shader and builds the mesh. Each iteration makes
// `calls` calls, then waits for the GL to finish them when submitting.
void DrawInFrame(benchmark::State& state, const Shape& shape, bool submit, int calls) {
    std::vector<double> callMicroseconds;
    callMicroseconds.reserve(1 << 16);
    Platform::Capture::SetEnabled(false);
    Platform::Render::SetSubmission(submit);
    BenchSupport::PhoneSession().RenderFrame([&] {
        shape.draw();
        const long allocationsBefore = BenchSupport::allocationCount;
        for (auto _ : state) {
            if (!submit) {
                // No clock read of its own: it would cost a third of a line call.
                shape.draw();
                continue;
            }
            const auto start = std::chrono::steady_clock::now();
            for (int call = 0; call < calls; ++call) shape.draw();
            Platform::Render::FlushDraws();
            glFinish();
            callMicroseconds.push_back(MicrosecondsSince(start) / calls);
        }
        const double callCount = static_cast<double>(state.iterations()) * calls;
        state.counters["allocs_per_call"] = BenchSupport::AllocationsPerCall(allocationsBefore, callCount);
        if (submit) ReportSpread(state, callMicroseconds);
        state.counters["time_per_call"] =
            benchmark::Counter(callCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    });
    Platform::Render::SetSubmission(true);
}

void CpuCost(benchmark::State& state, const Shape& shape) { DrawInFrame(state, shape, false, 1); }
void GlCostFinishingEachCall(benchmark::State& state, const Shape& shape) { DrawInFrame(state, shape, true, 1); }
void GlCostInBatches(benchmark::State& state, const Shape& shape) { DrawInFrame(state, shape, true, kCallsPerBatch); }

// What an app pays for a frame of the shape: each iteration a fresh frame
// (cleared, drawn, finished on the GPU), as the screens draw them.
void GlCostPerFrame(benchmark::State& state, const Shape& shape) {
    Platform::Capture::SetEnabled(false);
    Platform::Session& session = BenchSupport::PhoneSession();
    session.RenderFrame(shape.draw);
    std::vector<double> frameMicroseconds;
    const long drawsBefore = Platform::Render::GlDrawCalls();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        session.RenderFrame(shape.draw);
        glFinish();
        frameMicroseconds.push_back(MicrosecondsSince(start));
    }
    ReportSpread(state, frameMicroseconds);
    state.counters["gl_draws"] =
        static_cast<double>(Platform::Render::GlDrawCalls() - drawsBefore) / static_cast<double>(state.iterations());
}

// The sizes that the software-GL goals name, in pixels of the 1920-pixel-tall
// screen: an outline, a disc and a bar of radius 400 px, and a frame of 200
// discs of radius 20 px on a grid.
constexpr float kPixel = 2.0f / BenchSupport::kScreenHeight;
constexpr float kLargeRadius = 400 * kPixel;
constexpr float kSmallRadius = 20 * kPixel;
constexpr int kSmallDiscColumns = 10, kSmallDiscRows = 20;

void DrawSmallDiscs() {
    for (int row = 0; row < kSmallDiscRows; ++row)
        for (int column = 0; column < kSmallDiscColumns; ++column) {
            const Platform::Vec3 centre{(column - 4.5f) * 100 * kPixel, (row - 9.5f) * 90 * kPixel, 0};
            GFX::DrawCircleFill(centre, kColour, kSmallRadius);
        }
}

const Shape kGoalShapes[] = {
    {"DrawCircle/400px", [] { GFX::DrawCircle(kCentre, kColour, kLargeRadius); }},
    {"DrawCircleFill/400px", [] { GFX::DrawCircleFill(kCentre, kColour, kLargeRadius); }},
    {"DrawCircleBar/380-400px", [] { GFX::DrawCircleBar(kCentre, kColour, kLargeRadius - 20 * kPixel, kLargeRadius); }},
    {"DrawCircleFill/200x20px", DrawSmallDiscs},
};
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
    for (const Shape& shape : kGoalShapes)
        benchmark::RegisterBenchmark((std::string("GlFrame/") + shape.name).c_str(), GlCostPerFrame, shape)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
