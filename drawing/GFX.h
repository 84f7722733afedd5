#pragma once
// Vector drawing library: anti-aliased shapes drawn by shaders on small unit
// meshes that are built once. Every position and size is in the drawing space:
// origin at the centre of the target, y up, one unit half the target's height.
#include <list>
#include <vector>

#include "platform/core/Graphics.h"
#include "platform/core/Material.h"
#include "platform/core/Mesh.h"
#include "platform/core/Texture.h"
#include "platform/core/Types.h"

namespace Velko {

using Platform::ColorF;
using Platform::Mat4;
using Platform::Mesh;
using Platform::RectF;
using Platform::RenderTexture;
using Platform::Texture;
using Platform::Vec3;

class GFX {
public:
    GFX() {}

    // Fills the whole current render target (or the screen) with `color`.
    static void ClearScreen(const ColorF& color);
    // Fills `renderTexture`, then makes the previously current target current again.
    static void ClearScreen(const RenderTexture& renderTexture, const ColorF& color);

    // Draws the caller's mesh in `color`; `matrix` reaches the shader as "RotationMatrix".
    static void DrawMesh(const Mesh& mesh, const ColorF& color, const Mat4& matrix);

    // A `size` x 1 texture whose texels are taken in order from the colours
    // given; texels beyond the end of the input stay opaque white. A size
    // below 1 or beyond what the GL can make gives no texture, with the error.
    static Texture CreateTextureFromArray(const std::vector<ColorF>& array, int size);
    static Texture CreateTextureFromList(const std::list<ColorF>& list, int size);

    // Anti-aliased outline of the circle of radius `size` around `position`.
    static void DrawCircle(const Vec3& position, const ColorF& color, float size);
    static void DrawCircle(const Vec3& position, const ColorF& color, float size, const Mat4& matrix);

    // A disc of radius `size`, then its outline over the rim for a soft edge.
    static void DrawCircleFill(const Vec3& position, const ColorF& color, float size);
    static void DrawCircleFill(const Vec3& position, const ColorF& color, float size, const Mat4& matrix);

    // The ring between radii `sizeStart` and `sizeEnd`, outlined on both edges.
    static void DrawCircleBar(const Vec3& position, const ColorF& color, float sizeStart, float sizeEnd);

    // Anti-aliased straight line; `blur` scales its soft edge (1: as the other
    // shapes' edges, 0: a hard line).
    static void DrawLine(const Vec3& positionStart, const Vec3& positionEnd, const ColorF& color, float blur);

    // The part of the ring between radii `sizeStart` and `sizeEnd` from angle
    // `sliceStart` to `sliceEnd`, in turns from +y towards +x (a pie slice
    // when `sizeStart` is 0). Outline and fill cover the same part: a
    // backwards slice is its angles exchanged, either may lie past a turn or
    // below 0 (-0.1 to 0.1 crosses +y), a turn or more is the whole ring and
    // equal angles draw only the sides. The outline is the two arcs and the
    // two radial sides; the fill has a hard edge.
    static void DrawCircleSlice(const Vec3& position, const ColorF& color, float sliceStart, float sliceEnd,
                                float sizeStart, float sizeEnd);
    static void DrawCircleSliceFill(const Vec3& position, const ColorF& color, float sliceStart, float sliceEnd,
                                    float sizeStart, float sizeEnd);
    static void DrawCircleSliceFill(const Vec3& position, const ColorF& color, float sliceStart, float sliceEnd,
                                    float sizeStart, float sizeEnd, const Mat4& matrix);

    // A ring of 75 soft-edged dashes reaching from radius `sizeStart` to
    // `sizeEnd`, the first starting at +y; `matrix` transforms the whole ring.
    static void DrawRotator(const Vec3& position, const ColorF& color, float sizeStart, float sizeEnd);
    static void DrawRotator(const Vec3& position, const ColorF& color, float sizeStart, float sizeEnd,
                            const Mat4& matrix);

    // Rectangles: `rectangle`'s (x, y) is its corner with the smallest
    // coordinates. The anti-aliased outline; the filled rectangle with its
    // outline over the edge for a soft border.
    static void DrawRectangle(const RectF& rectangle, const ColorF& color);
    static void DrawRectangleFill(const RectF& rectangle, const ColorF& color);

    // Rectangles with their corners rounded by quarter circles of radius
    // `arc` (meant to be at most half the smaller side). The outline; the
    // fill alone, which draws no outline.
    static void DrawRectangleArc(const RectF& rectangle, const ColorF& color, float arc);
    static void DrawRectangleArcFill(const RectF& rectangle, const ColorF& color, float arc);

private:
    // Tests inspect the slots and the unit-mesh builders through these.
    friend struct GfxProbe;
    friend struct GfxRectangleProbe;

    // DrawLine once the screen is measured for its blur: a slice's sides take
    // the measures of its arcs.
    static void DrawMeasuredLine(const Vec3& positionStart, const Vec3& positionEnd, const ColorF& color,
                                 float aliasDistance, float aspect);

    static Mesh CreateCircleMesh();
    static Mesh CreateCircleFillMesh();
    static Mesh CreateCircleBarMesh();
    static Mesh CreateLineMesh();
    static Mesh CreateCircleSliceMesh();
    static Mesh CreateRotatorMesh();
    static Mesh CreateRectangleMesh();
    static Mesh CreateRectangleArcMesh();

    // Filled on first use; a destroyed handle tests false and is filled again.
    static Platform::Material Material;
    static Platform::Material ClearMaterial;
    static Platform::Material CircleMaterial;
    static Platform::Material CircleBarMaterial;
    static Platform::Material CircleFillMaterial;
    static Platform::Material PolygonMaterial;
    static Platform::Material LineMaterial;
    static Platform::Material CircleSliceMaterial;
    static Platform::Material RotatorMaterial;
    static Platform::Material RectangleMaterial;
    static Platform::Material RectangleArcMaterial;

    static Mesh CircleMesh;
    static Mesh CircleBarMesh;
    static Mesh CircleFillMesh;
    static Mesh LineMesh;
    static Mesh CircleSliceMesh;
    static Mesh RotatorMesh;
    static Mesh RectangleMesh;
    static Mesh RectangleArcMesh;
};

}  // namespace Velko
