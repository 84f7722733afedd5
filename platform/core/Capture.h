#pragma once
// Frame capture: every draw of a frame recorded in order, with what was drawn
// and the state it was drawn with, and the accessible regions the frame
// published. Tests and --capture read it. Also counters of resource loads and
// builds.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Accessibility.h"
#include "platform/core/Graphics.h"
#include "platform/core/Gui.h"
#include "platform/core/Material.h"
#include "platform/core/Mesh.h"
#include "platform/core/Types.h"

namespace Platform {

struct CapturedProperty {
    std::string name;
    PropertyKind kind = PropertyKind::Float;
    std::array<float, 16> value{};  // float: [0]; colour/vector: [0..3]; matrix: column-major
    std::string texturePath;        // texture properties
};

struct CapturedVertex {
    Vec3 position;
    Vec2 uv;
    ColorF color;
};

enum class DrawKind { GuiTexture, GuiLabel, Mesh, Immediate };

struct DrawRecord {
    DrawKind kind = DrawKind::GuiTexture;
    std::string target;  // "screen", or "render-texture:<id>"

    // GUI draws
    // Resource path, "builtin:white", "builtin:font" (labels), "runtime:<id>"
    // (Texture::Create) or "render-texture:<id>" (a target's colour texture).
    std::string texturePath;
    RectF screenRect;
    RectF uv{0, 0, 1, 1};
    ColorF tint{1, 1, 1, 1};
    std::string text;
    TextStyle style;

    // mesh and immediate draws
    std::string shaderPath;
    std::vector<CapturedProperty> properties;  // the material's values at the draw
    std::string meshName;
    MeshTopology topology = MeshTopology::Triangles;
    int vertexCount = 0;
    Mat4 model;  // mesh draws: the model matrix; immediate draws: the model-view matrix
    Immediate::Primitive primitive = Immediate::Primitive::Quads;
    std::vector<CapturedVertex> vertices;  // immediate draws
    // Mesh draws: the indices that reached the GL, after the shader's spread
    // range and the circle's level of detail left out what cannot show.
    int indicesDrawn = 0;

    // Not sent to the GPU: the shader is unusable, or it declared its output
    // scaled by a colour property whose alpha is 0.
    bool skipped = false;

    const CapturedProperty* Property(const std::string& name) const;
};

namespace Capture {
// While enabled, each frame's draws are recorded; LastFrame() is the frame
// finished most recently.
void SetEnabled(bool enabled);
bool Enabled();
const std::vector<DrawRecord>& LastFrame();
const std::vector<DrawRecord>& CurrentFrame();
// The platform calls these around a frame.
void BeginFrame();
void EndFrame();
void Record(DrawRecord record);
// The regions published in the frame, in order, beside its draws.
const std::vector<AccessibleRegion>& LastRegions();
void RecordRegion(const AccessibleRegion& region);
// The draws, then the regions as entries of kind "region".
std::string ToJson(const std::vector<DrawRecord>& frame, const std::vector<AccessibleRegion>& regions = {});
}  // namespace Capture

namespace Stats {
int ShaderLoads(const std::string& shaderPath);
int MaterialCreations(const std::string& shaderPath);
int MeshBuilds(const std::string& meshName);
int TextureLoads(const std::string& texturePath);
void CountShaderLoad(const std::string& shaderPath);
void CountMaterialCreation(const std::string& shaderPath);
void CountMeshBuild(const std::string& meshName);
void CountTextureLoad(const std::string& texturePath);
void Reset();
}  // namespace Stats

}  // namespace Platform
