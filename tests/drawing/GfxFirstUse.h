#pragma once
// What the first draws of a shape must have made, and only once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GfxRender.h"
#include "platform/core/Capture.h"

namespace GfxFirstUse {

// After a first frame with `paint`, a frame that paints twice more: the
// shaders were loaded and their materials made once, the meshes built once.
inline void ExpectLoadedAndBuiltOnce(const std::function<void()>& paint, const std::vector<std::string>& shaders,
                                     const std::vector<std::string>& meshes) {
    GfxRender::Render(540, 960, [&] {
        paint();
        paint();
    });
    for (const std::string& shader : shaders) {
        EXPECT_EQ(Platform::Stats::ShaderLoads(shader), 1) << shader;
        EXPECT_EQ(Platform::Stats::MaterialCreations(shader), 1) << shader;
    }
    for (const std::string& mesh : meshes) EXPECT_EQ(Platform::Stats::MeshBuilds(mesh), 1) << mesh;
}

}  // namespace GfxFirstUse
