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

namespace {
long allocationCount = 0;
}  // namespace

// Every heap allocation of the process passes here and is counted.
void* operator new(std::size_t size) {
    ++allocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {
using namespace Platform;

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;

Session* session = nullptr;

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
    {"GuiDrawTexture", [] { Gui::DrawTexture({10, 20, 300, 200}, Gui::WhiteTexture()); }},
    {"GuiLabelDigits", [] { Gui::Label({60, 340, 960, 200}, "-1234.567", DisplayStyle()); }},
    {"ImmediateQuad", ImmediateQuad},
};

// Runs inside a repaint of the headless screen, after one call that loads
// what the draw needs (shader, atlas, streaming buffer).
void CpuCost(benchmark::State& state, const Call& call) {
    Capture::SetEnabled(false);
    Render::SetSubmission(false);
    session->RenderFrame([&] {
        Material material(Shader::Find("Platform/Shader/GuiShader"));
        material.SetTexture("MainTex", Gui::WhiteTexture());
        material.SetPass(0);
        call.draw();
        const long allocationsBefore = allocationCount;
        for (auto _ : state) call.draw();
        state.counters["allocs_per_call"] = benchmark::Counter(
            static_cast<double>(allocationCount - allocationsBefore) / static_cast<double>(state.iterations()));
    });
    Render::SetSubmission(true);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::unique_ptr<Session> headless = Session::CreateHeadless(kScreenWidth, kScreenHeight, error);
    if (!headless) {
        std::fprintf(stderr, "render_bench: no headless GL session: %s\n", error.c_str());
        return 1;
    }
    session = headless.get();
    for (const Call& call : kCalls) benchmark::RegisterBenchmark((std::string("Cpu/") + call.name).c_str(), CpuCost, call);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
