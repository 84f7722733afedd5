// Straight lines: the normal is found per call, the shader spreads the unit
// mesh's layers along it into a soft band.
#include <cmath>

#include "drawing/GFX.h"
#include "drawing/GfxShapes.h"

namespace Velko {

Platform::Material GFX::LineMaterial;
Mesh GFX::LineMesh;

namespace {
constexpr const char* kLineShaderPath = "Gfx/Shader/LineShader";
// Below this length the line has no direction to turn into a normal.
constexpr float kShortestDirection = 1e-5f;
}  // namespace

void GFX::DrawLine(const Vec3& positionStart, const Vec3& positionEnd, const ColorF& color, float blur) {
    const GfxShapes::ScreenMeasures screen = GfxShapes::MeasureScreen(blur);
    DrawMeasuredLine(positionStart, positionEnd, color, screen.aliasDistance, screen.aspect);
}

void GFX::DrawMeasuredLine(const Vec3& positionStart, const Vec3& positionEnd, const ColorF& color, float aliasDistance,
                           float aspect) {
    const GfxShapes::PropertyIds& ids = GfxShapes::Ids();
    Platform::Material& material = GfxShapes::MaterialFor(LineMaterial, kLineShaderPath);
    // The direction crossed with +z: turned clockwise in the plane, z ignored.
    const Vec3 direction{positionEnd.x - positionStart.x, positionEnd.y - positionStart.y,
                         positionEnd.z - positionStart.z};
    const Vec3 across{direction.y, -direction.x, 0};
    const float length = std::sqrt(across.x * across.x + across.y * across.y + across.z * across.z);
    const Vec3 normal = length > kShortestDirection ? Vec3{across.x / length, across.y / length, 0} : Vec3{};
    material.SetVector(ids.positionStart, GfxShapes::AsVector(positionStart));
    material.SetVector(ids.positionEnd, GfxShapes::AsVector(positionEnd));
    material.SetVector(ids.normal, GfxShapes::AsVector(normal));
    material.SetColor(ids.color, color);
    material.SetFloat(ids.aliasDistance, aliasDistance);
    material.SetFloat(ids.aspect, aspect);
    GfxShapes::DrawUnitMesh(material, LineMesh, &GFX::CreateLineMesh);
}

}  // namespace Velko
