#pragma once
// Checks of captured draws shared by the drawing tests: the properties a draw
// hands its shader, and a unit-mesh draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Capture.h"

namespace GfxExpect {

struct ExpectedProperty {
    std::string name;
    Platform::PropertyKind kind;
    std::vector<float> value;  // as many components as the kind has
};

inline std::vector<float> Components(const Platform::ColorF& c) { return {c.r, c.g, c.b, c.a}; }
inline std::vector<float> Components(const Platform::Mat4& m) { return {m.m.begin(), m.m.end()}; }

// The draw carries exactly the `expected` properties, each of its kind and
// value. The shader reads them by name, so the order they were set in is free.
inline void ExpectProperties(const Platform::DrawRecord& draw, const std::vector<ExpectedProperty>& expected) {
    std::string names;
    for (const Platform::CapturedProperty& actual : draw.properties) names += " " + actual.name;
    EXPECT_EQ(draw.properties.size(), expected.size()) << draw.shaderPath << " carries" << names;
    for (const ExpectedProperty& want : expected) {
        SCOPED_TRACE(draw.shaderPath + " property " + want.name);
        const Platform::CapturedProperty* actual = draw.Property(want.name);
        if (!actual) {
            ADD_FAILURE() << "missing; the draw carries" << names;
            continue;
        }
        EXPECT_EQ(actual->kind, want.kind);
        for (size_t c = 0; c < want.value.size(); ++c) EXPECT_FLOAT_EQ(actual->value[c], want.value[c]) << c;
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
};
inline const ScreenCase kScreens[] = {
    {1080, 1920, 0.0027777776f, 1.7777778f},
    {1920, 1080, 0.0027777776f, 0.5625f},
};

}  // namespace GfxExpect
