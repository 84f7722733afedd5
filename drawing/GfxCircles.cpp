// Circle outlines, discs and circle bars: per-call properties on cached
// materials, drawn on unit meshes built once.
#include "drawing/GFX.h"
#include "drawing/GfxShapes.h"

namespace Velko {

namespace {
constexpr const char* kCircleShaderPath = "Gfx/Shader/CircleShader";
constexpr const char* kCircleFillShaderPath = "Gfx/Shader/CircleFillShader";
constexpr const char* kCircleBarShaderPath = "Gfx/Shader/CircleBarShader";
}  // namespace

// Passes the identity explicitly: the material is shared with the matrix overload and would
// otherwise keep the matrix of an earlier call.
void GFX::DrawCircle(const Vec3& position, const ColorF& color, float size) {
    DrawCircle(position, color, size, Mat4::Identity());
}

// The mesh stays the same for all circles; radius, centre, edge width and matrix reach the shader
// as properties. They are all written on each call, because the cached material still holds the
// previous circle's values.
void GFX::DrawCircle(const Vec3& position, const ColorF& color, float size, const Mat4& matrix) {
    const GfxShapes::PropertyIds& ids = GfxShapes::Ids();
    const GfxShapes::ScreenMeasures screen = GfxShapes::MeasureScreen();
    Platform::Material& material = GfxShapes::MaterialFor(CircleMaterial, kCircleShaderPath);
    material.SetFloat(ids.size, size);
    material.SetColor(ids.color, color);
    material.SetVector(ids.position, GfxShapes::AsVector(position));
    material.SetFloat(ids.aliasDistance, screen.aliasDistance);
    material.SetFloat(ids.aspect, screen.aspect);
    material.SetMatrix(ids.matrix, matrix);
    GfxShapes::DrawUnitMesh(material, CircleMesh, &GFX::CreateCircleMesh);
}

void GFX::DrawCircleFill(const Vec3& position, const ColorF& color, float size) {
    DrawCircleFill(position, color, size, Mat4::Identity());
}

// Issues two draws with two materials, the disc first and then the outline on top. Both get the
// same matrix, or the soft rim would part from the disc. No edge width is set for the disc.
void GFX::DrawCircleFill(const Vec3& position, const ColorF& color, float size, const Mat4& matrix) {
    const GfxShapes::PropertyIds& ids = GfxShapes::Ids();
    const GfxShapes::ScreenMeasures screen = GfxShapes::MeasureScreen();
    Platform::Material& material = GfxShapes::MaterialFor(CircleFillMaterial, kCircleFillShaderPath);
    material.SetFloat(ids.size, size);
    material.SetColor(ids.color, color);
    material.SetVector(ids.position, GfxShapes::AsVector(position));
    material.SetFloat(ids.aspect, screen.aspect);
    material.SetMatrix(ids.matrix, matrix);
    GfxShapes::DrawUnitMesh(material, CircleFillMesh, &GFX::CreateCircleFillMesh);
    // The disc's edge is hard; the outline drawn over it softens the rim.
    DrawCircle(position, color, size, matrix);
}

// Issues three draws: the bar, then an outline at each radius. It has no matrix parameter, so the
// outlines use the identity overload.
void GFX::DrawCircleBar(const Vec3& position, const ColorF& color, float sizeStart, float sizeEnd) {
    Platform::Material& material = GfxShapes::MaterialFor(CircleBarMaterial, kCircleBarShaderPath);
    GfxShapes::SetRingProperties(material, sizeStart, sizeEnd, color, position);
    GfxShapes::DrawUnitMesh(material, CircleBarMesh, &GFX::CreateCircleBarMesh);
    // Both edges get the outline's soft band.
    DrawCircle(position, color, sizeStart);
    // Both outlines share one material, and the inner is drawn before this call overwrites its
    // radius. With radii 340 and 400 px the soft bands lie on those two edges.
    DrawCircle(position, color, sizeEnd);
}

}  // namespace Velko
