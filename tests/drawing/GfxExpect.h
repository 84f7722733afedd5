#pragma once
// Expectations on what a drawing operation hands the platform, read from the
// frame capture: properties in order and the draws of the unit meshes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GfxRender.h"
#include "platform/core/Capture.h"

namespace GfxExpect {

struct ExpectedProperty {
    std::string name;
    Platform::PropertyKind kind;
    std::vector<float> value;  // as many components as the kind has
};

inline std::vector<float> Components(const Platform::ColorF& c) { return {c.r, c.g, c.b, c.a}; }
inline std::vector<float> Components(const Platform::Mat4& m) { return {m.m.begin(), m.m.end()}; }

inline void ExpectProperties(const Platform::DrawRecord& draw, const std::vector<ExpectedProperty>& expected) {
    ASSERT_EQ(draw.properties.size(), expected.size()) << draw.shaderPath;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Platform::CapturedProperty& actual = draw.properties[i];
        SCOPED_TRACE(draw.shaderPath + " property " + std::to_string(i) + " " + expected[i].name);
        EXPECT_EQ(actual.name, expected[i].name);
        EXPECT_EQ(actual.kind, expected[i].kind);
        for (size_t c = 0; c < expected[i].value.size(); ++c) EXPECT_FLOAT_EQ(actual.value[c], expected[i].value[c]);
    }
}

inline void ExpectMeshDraw(const Platform::DrawRecord& draw, const std::string& shaderPath,
                           const std::string& meshName) {
    EXPECT_EQ(draw.kind, Platform::DrawKind::Mesh);
    EXPECT_EQ(draw.shaderPath, shaderPath);
    EXPECT_EQ(draw.meshName, meshName);
    EXPECT_EQ(draw.model, Platform::Mat4::Identity()) << "unit meshes are drawn with the identity model matrix";
    EXPECT_FALSE(draw.skipped);
}

// The two screen measures every shape sends, on a portrait and a landscape phone.
struct ScreenCase {
    int width, height;
    float aliasDistance, aspect;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
inline const ScreenCase kScreens[] = {
    {1080, 1920, 0.0027777776f, 1.7777778f},
    {1920, 1080, 0.0027777776f, 0.5625f},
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

}  // namespace GfxExpect
