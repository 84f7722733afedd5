#pragma once
// Pieces that every GFX shape shares: interned property ids, the screen
// measures handed to the shaders, and the calls a shape draw is made of. A
// mesh shape takes its material (MaterialFor), sets its properties on it and
// draws its unit mesh (DrawUnitMesh); a fill activates the shared fill
// material, then sends its vertices between BeginFillGeometry and
// EndFillGeometry.
#include "platform/core/Graphics.h"
#include "platform/core/Material.h"
#include "platform/core/Mesh.h"
#include "platform/core/Types.h"

namespace Velko {
namespace GfxShapes {

// Interned once, so that a draw hashes no strings.
struct PropertyIds {
    Platform::PropertyId aliasDistance = Platform::PropertyToId("AliasDistance");
    Platform::PropertyId arc = Platform::PropertyToId("Arc");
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
    Platform::PropertyId width = Platform::PropertyToId("Width");
    Platform::PropertyId height = Platform::PropertyToId("Height");
    Platform::PropertyId x = Platform::PropertyToId("X");
    Platform::PropertyId y = Platform::PropertyToId("Y");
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

// The properties of the shapes between two radii: "SizeStart", "SizeEnd",
// "Color", "Position", "AliasDistance" and "Aspect".
void SetRingProperties(Platform::Material& material, float sizeStart, float sizeEnd, const Platform::ColorF& color,
                       const Platform::Vec3& position);

// The slot's material, created from `shaderPath` when the slot is empty or its
// material was destroyed: a shape loads its shader at its first draw, not before.
Platform::Material& MaterialFor(Platform::Material& slot, const char* shaderPath);

// Activates pass 0 of `material` once its properties are set, builds the unit
// mesh into `slot` when it is empty or destroyed, and draws it with the
// identity matrix: the shader places and sizes the unit shape.
void DrawUnitMesh(Platform::Material& material, Platform::Mesh& slot, Platform::Mesh (*build)());

// The general material, which draws fills in their vertex colour, from `slot`,
// with "Aspect" set.
Platform::Material& FillMaterial(Platform::Material& slot);
// The fills that take no matrix send their vertices in immediate mode, in the
// vertex colour of the general material. First the material from `slot`,
// "Aspect" set, pass 0 active; a "RotationMatrix" that a fill with a matrix
// left on the shared material is set back to the identity, so that it cannot
// move this fill.
void ActivateFillMaterial(Platform::Material& slot);
// Then the matrix stack pushed, an orthographic projection loaded (the shader
// maps the drawing space itself) and `primitive` begun with `color` as the
// vertex colour; the caller sends the vertices next.
void BeginFillGeometry(Platform::Immediate::Primitive primitive, const Platform::ColorF& color);
// Last, the primitive ended and the matrix stack popped, so that the caller's
// matrices are as they were.
void EndFillGeometry();
// A fill's vertex (x, y, 0), written field by field where the immediate mode
// keeps it: a whole Vec3 built first is stored in halves and loaded whole,
// which stalls the store's forwarding at every vertex.
inline void PlaceFillVertex(Platform::Vec3& vertex, float x, float y) {
    vertex.x = x;
    vertex.y = y;
    vertex.z = 0;
}

// Outline shapes soften their edge with layered copies of it: one exact copy,
// then 16 spread outwards and 16 inwards, in sixteenths of the alias distance.
constexpr int kSpreadLayers = 16;
constexpr float kSpreadStep = 0.0625f;

// One loop of a layered circle outline: loop 0 is the exact outline, the
// others are spread by a signed fraction of the alias distance.
struct OutlineLoop {
    bool offsetAlongNormal;
    float spread;
};
// Gives a vertex its normal and uv from its loop, the loop's segment (0 ..
// 254) that the vertex ends, and its unit direction.
using DescribeOutlineVertex = void (*)(const OutlineLoop& loop, int segment, const Platform::Vec3& direction,
                                       Platform::Vec3& normal, Platform::Vec2& uv);
// The unit circle as 33 closed loops of 255 line segments at the sample
// angles, every segment with two vertices of its own, indexed in order.
Platform::Mesh CreateLayeredCircleMesh(const char* name, DescribeOutlineVertex describe);

}  // namespace GfxShapes
}  // namespace Velko
