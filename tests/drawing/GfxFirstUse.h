#pragma once
// What the first draws of a shape must have made, and only once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GfxRender.h"
#include "platform/core/Capture.h"

namespace GfxFirstUse {

// A shape drawn first in a fresh process: what it creates, with `Slots` the
// probe's record of which drawing slots hold a resource.
template <typename Slots>
struct FirstDrawCase {
    const char* name;
    std::function<void()> paint;
    Slots filled;
    std::vector<std::string> shaders;
    std::vector<std::string> meshes;
};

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
