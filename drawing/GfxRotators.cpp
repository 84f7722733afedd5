// Rotators: a ring of dashes drawn on a unit mesh of sixteen layers, sized and
// transformed by the shader.
#include "drawing/GFX.h"
#include "drawing/GfxShapes.h"

namespace Velko {

Platform::Material GFX::RotatorMaterial;
Mesh GFX::RotatorMesh;

namespace {
constexpr const char* kRotatorShaderPath = "Gfx/Shader/RotatorShader";
}  // namespace

void GFX::DrawRotator(const Vec3& position, const ColorF& color, float sizeStart, float sizeEnd) {
    DrawRotator(position, color, sizeStart, sizeEnd, Mat4::Identity());
}

void GFX::DrawRotator(const Vec3& position, const ColorF& color, float sizeStart, float sizeEnd, const Mat4& matrix) {
    Platform::Material& material = GfxShapes::MaterialFor(RotatorMaterial, kRotatorShaderPath);
    GfxShapes::SetRingProperties(material, sizeStart, sizeEnd, color, position);
    material.SetMatrix(GfxShapes::Ids().matrix, matrix);
    GfxShapes::DrawUnitMesh(material, RotatorMesh, &GFX::CreateRotatorMesh);
}

}  // namespace Velko
