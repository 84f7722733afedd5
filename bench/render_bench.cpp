// The platform's CPU cost per GUI draw, label and immediate quad, apart from
// the GL driver (submission off), with the heap allocations each makes. The
// calculator draws a label and a few textures every frame; none may allocate.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "platform/core/Capture.h"
#include "platform/core/Graphics.h"
#include "platform/core/Gui.h"
#include "platform/core/Material.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Session.h"
#include "AllocationCounter.h"
#include "PhoneSession.h"

namespace {
using namespace Platform;

TextStyle DisplayStyle() {
    TextStyle style;
    style.fontSize = 135;
    style.alignment = TextAnchor::MiddleRight;
    return style;
}

void ImmediateQuad() {
    Immediate::Begin(Immediate::Primitive::Quads);
    Immediate::Color({1, 0, 0, 1});
    Immediate::Vertex(0, 0, 0);
    Immediate::Vertex(1, 0, 0);
    Immediate::Vertex(1, 1, 0);
    Immediate::Vertex(0, 1, 0);
    Immediate::End();
}

struct Call {
    const char* name;
    std::function<void()> draw;
};

const Call kCalls[] = {
    {"GuiDrawTexture",
     [] {
         Gui::DrawTexture({10, 20, 300, 200}, Gui::WhiteTexture());
     }},
    {"GuiLabelDigits",
     [] {
         Gui::Label({60, 340, 960, 200}, "-1234.567", DisplayStyle());
     }},
    {"ImmediateQuad", ImmediateQuad},
};

// Runs inside a repaint of the headless screen, after one call that loads
// what the draw needs (shader, atlas, streaming buffer).
void CpuCost(benchmark::State& state, const Call& call) {
    Capture::SetEnabled(false);
    Render::SetSubmission(false);
    BenchSupport::PhoneSession().RenderFrame([&] {
        Material material(Shader::Find("Platform/Shader/GuiShader"));
        material.SetTexture("MainTex", Gui::WhiteTexture());
        material.SetPass(0);
        call.draw();
        const long allocationsBefore = BenchSupport::allocationCount;
        for (auto _ : state) call.draw();
        state.counters["allocs_per_call"] =
            BenchSupport::AllocationsPerCall(allocationsBefore, static_cast<double>(state.iterations()));
    });
    Render::SetSubmission(true);
}

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::PhoneSession();
    for (const Call& call : kCalls)
        benchmark::RegisterBenchmark((std::string("Cpu/") + call.name).c_str(), CpuCost, call);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
