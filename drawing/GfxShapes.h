#pragma once
// Pieces that every GFX shape shares: interned property ids, the screen
// measures handed to the shaders, and the steps of the shape draw sequence.
#include "platform/core/Material.h"
#include "platform/core/Mesh.h"
#include "platform/core/Types.h"

namespace Velko {
namespace GfxShapes {

// Interned once, so that a draw hashes no strings.
struct PropertyIds {
    Platform::PropertyId aliasDistance = Platform::PropertyToId("AliasDistance");
    Platform::PropertyId aspect = Platform::PropertyToId("Aspect");
    Platform::PropertyId color = Platform::PropertyToId("Color");
    Platform::PropertyId matrix = Platform::PropertyToId("Matrix");
    Platform::PropertyId normal = Platform::PropertyToId("Normal");
    Platform::PropertyId position = Platform::PropertyToId("Position");
    Platform::PropertyId positionEnd = Platform::PropertyToId("PositionEnd");
    Platform::PropertyId positionStart = Platform::PropertyToId("PositionStart");
    Platform::PropertyId rotationMatrix = Platform::PropertyToId("RotationMatrix");
    Platform::PropertyId size = Platform::PropertyToId("Size");
    Platform::PropertyId sizeEnd = Platform::PropertyToId("SizeEnd");
    Platform::PropertyId sizeStart = Platform::PropertyToId("SizeStart");
    Platform::PropertyId sliceEnd = Platform::PropertyToId("SliceEnd");
    Platform::PropertyId sliceStart = Platform::PropertyToId("SliceStart");
};
const PropertyIds& Ids();

// What the shaders need of the target's size, read anew at every call.
struct ScreenMeasures {
    // Width in drawing units of the soft edge that the shaders blend over:
    // blur / (the shorter side in pixels), then times 3.
    float aliasDistance;
    // Height over width: the shaders scale x by it to keep circles round.
    float aspect;
};
// Lines scale the soft edge by their blur; every other shape takes 1.
ScreenMeasures MeasureScreen(float blur = 1.0f);
// A position as a vector property: (x, y, z, 0).
Platform::Vec4 AsVector(const Platform::Vec3& position);

// The properties of the shapes between two radii, in their order: "SizeStart",
// "SizeEnd", "Color", "Position", "AliasDistance", "Aspect".
void SetRingProperties(Platform::Material& material, float sizeStart, float sizeEnd, const Platform::ColorF& color,
                       const Platform::Vec3& position);

// Step 1 of the shape draw sequence: the slot's material, created from
// `shaderPath` when the slot is empty or its material was destroyed.
Platform::Material& MaterialFor(Platform::Material& slot, const char* shaderPath);

// Steps 3 to 5: activates pass 0 of `material`, builds the unit mesh into
// `slot` when it is empty or destroyed, and draws it with the identity matrix.
void DrawUnitMesh(Platform::Material& material, Platform::Mesh& slot, Platform::Mesh (*build)());

}  // namespace GfxShapes
}  // namespace Velko
