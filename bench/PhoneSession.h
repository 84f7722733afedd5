#pragma once
// A headless phone screen for the benchmarks, and the least a frame on it costs.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Graphics.h"
#include "platform/core/Material.h"
#include "platform/render/GL.h"
#include "platform/runtime/Session.h"

namespace BenchSupport {

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;

// A headless session of the default phone screen, made at the first use; a
// machine without headless GL ends the program with the reason.
inline Platform::Session& PhoneSession() {
    static std::unique_ptr<Platform::Session> session = [] {
        std::string error;
        auto created = Platform::Session::CreateHeadless(kScreenWidth, kScreenHeight, error);
        if (!created) {
            std::fprintf(stderr, "no headless GL session: %s\n", error.c_str());
            std::exit(1);
        }
        return created;
    }();
    return *session;
}

// This machine's fill floor: a clear and one blended full-screen quad in a
// vertex colour, the least that a frame of the intro can cost; in milliseconds,
// finished on the GPU.
inline double FillFloorFrameMs(Platform::Session& session) {
    static Platform::Material fill(Platform::Shader::Find("Gfx/Shader/GfxShader"));
    const auto start = std::chrono::steady_clock::now();
    session.RenderFrame(
        [] {
            namespace Immediate = Platform::Immediate;
            fill.SetFloat("Aspect", static_cast<float>(kScreenHeight) / kScreenWidth);
            fill.SetPass(0);
            Immediate::PushMatrix();
            Immediate::LoadOrtho();
            Immediate::Begin(Immediate::Primitive::Quads);
            Immediate::Color({1, 0.9f, 0.9f, 0.5f});
            // Corners past the screen's edges in the drawing space.
            for (const auto& [x, y] : {std::pair{-2.0f, 1.0f}, {2.0f, 1.0f}, {2.0f, -1.0f}, {-2.0f, -1.0f}})
                Immediate::Vertex(x, y, 0);
            Immediate::End();
            Immediate::PopMatrix();
        },
        {1, 1, 1, 1});
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace BenchSupport
