// Cost of one GFX shape call on a 1080 x 1920 screen: the processor's share
// apart from the GL driver (submission off), with the heap allocations it
// makes, and beside it (where Debian's libimgui-dev was found at configure
// time) that of Dear ImGui's draw list building the same shape; and the
// whole cost on this machine's GL, waited for with glFinish after every call
// and after batches of calls. bench/cpu_ratio.sh sets ours against ImGui's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "drawing/GFX.h"
#include "platform/core/Angles.h"
#include "platform/core/Capture.h"
#include "platform/render/GL.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Session.h"
#include "AllocationCounter.h"
#include "DrawingSpace.h"
#include "PhoneSession.h"

#ifdef BENCH_IMGUI
#include "imgui.h"
#endif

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

// A shape drawn from `values`, read anew at every call.
template <class Values, class Draw>
std::function<void()> WithHidden(const Values& values, Draw draw) {
    return [&values, draw] {
        const Values* hidden = &values;
        benchmark::DoNotOptimize(hidden);
        draw(*hidden);
    };
}

template <class Draw>
std::function<void()> WithArguments(Draw draw) {
    return WithHidden(kArguments, draw);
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

#ifdef BENCH_IMGUI
// The same shapes built by Dear ImGui's draw list, at the same size in
// pixels, with its default anti-aliasing (lines and fills; whole-pixel-wide
// lines from its font atlas's line texture). Our outlines, and our line at
// blur 1, are a band opaque within half a pixel of the edge that then falls
// off over one pixel: two pixels of weight, as ImGui's line 2 pixels thick
// (a pixel-wide opaque core and a pixel-wide fringe on each side).
constexpr float kEdgeThickness = 2;
// The rotator's 75 dashes, each from one of 150 steps around the turn to the next.
constexpr int kRotatorDashes = 75;
constexpr int kRotatorSteps = 2 * kRotatorDashes;
// ImGui's list is emptied, its buffers kept, after every frame of this many
// calls: the size of the peer benchmark's scenes of many shapes. Emptying it
// costs about 21 ns, 0.1 ns a call: under 1 % of the cheapest (the line,
// about 40 ns).
constexpr int kPeerCallsPerFrame = 200;

ImVec2 OnImGuiScreen(const Platform::Vec3& point) {
    const BenchSupport::ScreenPoint pixel = BenchSupport::OnScreen(point);
    return {pixel.x, pixel.y};
}

// An angle in turns from +y towards +x in ImGui's: radians from +x towards +y
// on the screen, whose y grows downwards, so that both turn the same way.
float ImGuiAngle(float turns) { return turns * Platform::kTurnFloat - Platform::kPiFloat / 2; }

// The calls' arguments in ImGui's terms, worked out once, as an app keeps its
// layout in pixels and its colours packed.
struct PeerArguments {
    ImVec2 centre;
    ImU32 colour;
    ImVec2 boxTopLeft, boxBottomRight;
    float arc;
    float radius, innerRadius, sliceInnerRadius;
    float sliceStart, sliceEnd;
    ImVec2 lineStart, lineEnd;
    // The rotator's steps as unit directions on the screen, as our mesh holds them.
    ImVec2 rotatorSteps[kRotatorSteps];
};

PeerArguments InImGuiTerms(const Arguments& arguments) {
    using BenchSupport::Pixels;
    const Platform::RectF& box = arguments.box;
    const ColorF& colour = arguments.colour;
    PeerArguments peer{};
    peer.centre = OnImGuiScreen(arguments.centre);
    peer.colour = ImGui::ColorConvertFloat4ToU32({colour.r, colour.g, colour.b, colour.a});
    peer.boxTopLeft = OnImGuiScreen({box.x, box.y + box.height, 0});
    peer.boxBottomRight = OnImGuiScreen({box.x + box.width, box.y, 0});
    peer.arc = Pixels(arguments.arc);
    peer.radius = Pixels(arguments.radius);
    peer.innerRadius = Pixels(arguments.innerRadius);
    peer.sliceInnerRadius = Pixels(arguments.sliceInnerRadius);
    peer.sliceStart = ImGuiAngle(arguments.sliceStart);
    peer.sliceEnd = ImGuiAngle(arguments.sliceEnd);
    peer.lineStart = OnImGuiScreen(arguments.lineStart);
    peer.lineEnd = OnImGuiScreen(arguments.lineEnd);
    for (int step = 0; step < kRotatorSteps; ++step) {
        const float angle = ImGuiAngle(static_cast<float>(step) / kRotatorSteps);
        peer.rotatorSteps[step] = {std::cos(angle), std::sin(angle)};
    }
    return peer;
}
const PeerArguments kPeerArguments = InImGuiTerms(kArguments);

// ImGui's heap allocations, counted with ours.
void* CountedAllocation(std::size_t size, void*) {
    ++BenchSupport::allocationCount;
    return std::malloc(size);
}
void CountedFree(void* memory, void*) { std::free(memory); }

// The background draw list emptied, its buffers kept, as ImGui's NewFrame
// starts it.
void StartPeerFrame(ImDrawList& list) {
    list._ResetForNewFrame();
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    list.PushClipRectFullScreen();
}

// ImGui's context, made at the first use, with a frame begun on a display of
// the screen's size (its font atlas built for the line texture, and large
// meshes allowed as its OpenGL 3 backend allows them); the shapes go into its
// background draw list.
ImDrawList& PeerDrawList() {
    static ImDrawList& list = []() -> ImDrawList& {
        ImGui::SetAllocatorFunctions(CountedAllocation, CountedFree);
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {BenchSupport::kWidthPixels, BenchSupport::kHeightPixels};
        io.DeltaTime = 1.0f / 60;
        io.IniFilename = nullptr;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        io.Fonts->Build();
        ImGui::NewFrame();
        return *ImGui::GetBackgroundDrawList();
    }();
    return list;
}

template <class Draw>
std::function<void()> WithPeerArguments(Draw draw) {
    return WithHidden(kPeerArguments, [draw](const PeerArguments& a) { draw(a, PeerDrawList()); });
}

// The equivalents, by the names of ours. ImGui has no dashed ring: the
// rotator's 75 dashes are each a four-cornered fill.
const Shape kPeerShapes[] = {
    {"DrawCircle", WithPeerArguments([](const PeerArguments& a, ImDrawList& list) {
         list.AddCircle(a.centre, a.radius, a.colour, 0, kEdgeThickness);
     })},
    {"DrawCircleFill", WithPeerArguments([](const PeerArguments& a, ImDrawList& list) {
         list.AddCircleFilled(a.centre, a.radius, a.colour);
     })},
    // A ring: ImGui's circle at the middle radius, as thick as the ring is wide.
    {"DrawCircleBar", WithPeerArguments([](const PeerArguments& a, ImDrawList& list) {
         list.AddCircle(a.centre, (a.innerRadius + a.radius) / 2, a.colour, 0, a.radius - a.innerRadius);
     })},
    {"DrawLine", WithPeerArguments([](const PeerArguments& a, ImDrawList& list) {
         list.AddLine(a.lineStart, a.lineEnd, a.colour, kEdgeThickness);
     })},
    // The slice's outline as one closed path: the outer arc, then the inner one back.
    {"DrawCircleSlice", WithPeerArguments([](const PeerArguments& a, ImDrawList& list) {
         list.PathArcTo(a.centre, a.radius, a.sliceStart, a.sliceEnd);
         list.PathArcTo(a.centre, a.sliceInnerRadius, a.sliceEnd, a.sliceStart);
         list.PathStroke(a.colour, ImDrawFlags_Closed, kEdgeThickness);
     })},
    // A ring's slice is not convex, which ImGui's fills need: its middle arc
    // stroked as thick as the ring is wide, the stroke's square ends its sides.
    {"DrawCircleSliceFill", WithPeerArguments([](const PeerArguments& a, ImDrawList& list) {
         list.PathArcTo(a.centre, (a.sliceInnerRadius + a.radius) / 2, a.sliceStart, a.sliceEnd);
         list.PathStroke(a.colour, ImDrawFlags_None, a.radius - a.sliceInnerRadius);
     })},
    {"DrawRotator", WithPeerArguments([](const PeerArguments& a, ImDrawList& list) {
         const auto at = [&](const ImVec2& direction, float radius) {
             return ImVec2(a.centre.x + direction.x * radius, a.centre.y + direction.y * radius);
         };
         for (int dash = 0; dash < kRotatorDashes; ++dash) {
             const ImVec2 &from = a.rotatorSteps[2 * dash], &to = a.rotatorSteps[2 * dash + 1];
             // Clockwise on the screen, as ImGui's anti-aliased fill needs.
             list.AddQuadFilled(at(from, a.innerRadius), at(from, a.radius), at(to, a.radius), at(to, a.innerRadius),
                                a.colour);
         }
     })},
    {"DrawRectangle", WithPeerArguments([](const PeerArguments& a, ImDrawList& list) {
         list.AddRect(a.boxTopLeft, a.boxBottomRight, a.colour, 0, ImDrawFlags_None, kEdgeThickness);
     })},
    // ImGui's AddRectFilled without rounding is one hard-edged quad; ours has
    // a soft edge, as ImGui's anti-aliased convex fill of the rectangle's path.
    {"DrawRectangleFill", WithPeerArguments([](const PeerArguments& a, ImDrawList& list) {
         list.PathRect(a.boxTopLeft, a.boxBottomRight);
         list.PathFillConvex(a.colour);
     })},
    {"DrawRectangleArc", WithPeerArguments([](const PeerArguments& a, ImDrawList& list) {
         list.AddRect(a.boxTopLeft, a.boxBottomRight, a.colour, a.arc, ImDrawFlags_None, kEdgeThickness);
     })},
    {"DrawRectangleArcFill", WithPeerArguments([](const PeerArguments& a, ImDrawList& list) {
         list.AddRectFilled(a.boxTopLeft, a.boxBottomRight, a.colour, a.arc);
     })},
    {"DrawRectangleArcFill+DrawRectangleArc", WithPeerArguments([](const PeerArguments& a, ImDrawList& list) {
         list.AddRectFilled(a.boxTopLeft, a.boxBottomRight, a.colour, a.arc);
         list.AddRect(a.boxTopLeft, a.boxBottomRight, a.colour, a.arc, ImDrawFlags_None, kEdgeThickness);
     })},
};

const Shape* PeerShape(const char* name) {
    const auto found = std::find_if(std::begin(kPeerShapes), std::end(kPeerShapes),
                                    [&](const Shape& peer) { return std::strcmp(peer.name, name) == 0; });
    return found == std::end(kPeerShapes) ? nullptr : found;
}
#endif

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

// The heap allocations and the time of each of `callCount` calls since `allocationsBefore`.
void ReportPerCall(benchmark::State& state, long allocationsBefore, double callCount) {
    state.counters["allocs_per_call"] = BenchSupport::AllocationsPerCall(allocationsBefore, callCount);
    state.counters["time_per_call"] =
        benchmark::Counter(callCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
        if (submit) ReportSpread(state, callMicroseconds);
        ReportPerCall(state, allocationsBefore, static_cast<double>(state.iterations()) * calls);
    });
    Platform::Render::SetSubmission(true);
}

void CpuCost(benchmark::State& state, const Shape& shape) { DrawInFrame(state, shape, false, 1); }

#ifdef BENCH_IMGUI
// The peer's processor cost: no GL at all, ImGui's list only built, after one
// frame that grows its buffers to a frame's size.
void PeerCpuCost(benchmark::State& state, const Shape& shape) {
    ImDrawList& list = PeerDrawList();
    for (int call = 0; call < kPeerCallsPerFrame; ++call) shape.draw();
    StartPeerFrame(list);
    const long allocationsBefore = BenchSupport::allocationCount;
    int callsInFrame = 0;
    for (auto _ : state) {
        shape.draw();
        if (++callsInFrame == kPeerCallsPerFrame) {
            StartPeerFrame(list);
            callsInFrame = 0;
        }
    }
    ReportPerCall(state, allocationsBefore, static_cast<double>(state.iterations()));
}
#endif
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
constexpr float kPixel = 1 / BenchSupport::kPixelsPerUnit;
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
#ifdef BENCH_IMGUI
        if (const Shape* peer = PeerShape(shape.name))
            benchmark::RegisterBenchmark((std::string("CpuPeer/") + shape.name).c_str(), PeerCpuCost, *peer);
#endif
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
