// The immediate-quad sequence shared by the fills that the general material
// draws in their vertex colour.
#include "drawing/GfxShapes.h"

namespace Velko {
namespace GfxShapes {

namespace {
constexpr const char* kFillShaderPath = "Gfx/Shader/GfxShader";
}  // namespace

Platform::Material& FillMaterial(Platform::Material& slot) {
    Platform::Material& material = MaterialFor(slot, kFillShaderPath);
    material.SetFloat(Ids().aspect, MeasureScreen().aspect);
    return material;
}

void ActivateFillMaterial(Platform::Material& slot) {
    Platform::Material& material = FillMaterial(slot);
    if (material.HasProperty(Ids().rotationMatrix)) {
        material.SetMatrix(Ids().rotationMatrix, Platform::Mat4::Identity());
    }
    material.SetPass(0);
}

void BeginFillGeometry(Platform::Immediate::Primitive primitive, const Platform::ColorF& color) {
    namespace Immediate = Platform::Immediate;
    Immediate::PushMatrix();
    Immediate::LoadOrtho();
    Immediate::Begin(primitive);
    Immediate::Color(color);
}

void EndFillGeometry() {
    Platform::Immediate::End();
    Platform::Immediate::PopMatrix();
}

}  // namespace GfxShapes
}  // namespace Velko
