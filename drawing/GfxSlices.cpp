// Circle slices: the outline is two arcs of the slice mesh, trimmed to the
// slice by the shader, and two radial lines; the fill is 64 immediate quads.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "drawing/GFX.h"
#include "drawing/GfxShapes.h"
#include "platform/core/Angles.h"

namespace Velko {

Platform::Material GFX::CircleSliceMaterial;
Mesh GFX::CircleSliceMesh;

namespace {
constexpr const char* kCircleSliceShaderPath = "Gfx/Shader/CircleSliceShader";
using Platform::kPiFloat;
constexpr size_t kFillSteps = 64;
constexpr float kFillStep = 0.015625f;  // 1 / kFillSteps
constexpr size_t kRuns = 8, kRounds = kFillSteps / kRuns;
static_assert(kRuns * kRounds == kFillSteps, "the runs share the steps out whole");

// A slice's angle in radians: turns doubled, then times pi.
float Radians(float turns) { return (turns + turns) * kPiFloat; }

Vec3 OnCircle(const Vec3& centre, float sine, float cosine, float radius) {
    return {centre.x + sine * radius, centre.y + cosine * radius, 0};
}

// (sine, cosine) turned on by the angle whose sine and cosine are given.
void Turn(double& sine, double& cosine, double turnSine, double turnCosine) {
    const double turned = sine * turnCosine + cosine * turnSine;
    cosine = cosine * turnCosine - sine * turnSine;
    sine = turned;
}

// Calls visit(t, sine, cosine) for the fill's 65 steps t in order, from the
// start angle to start + sweep. Each step is turned from one before it by a
// sine and cosine in double precision, so that the turns drift by far less
// than a float's rounding: two sines and cosines a call, not 65. Run r holds
// the steps r, r + 8, r + 16 ...: eight short chains of dependent turns
// rather than one of 64, which kept the processor waiting at every turn; and
// each round of the runs visits eight neighbouring steps, so that the
// compiler turns the runs, and works out what the visits make of them, as
// vectors.
template <class Visit>
void ForEachStep(float start, float sweep, Visit&& visit) {
    const double step = sweep * double{kFillStep};
    const double stepSine = std::sin(step), stepCosine = std::cos(step);
    double roundSine = stepSine, roundCosine = stepCosine;
    for (size_t steps = 1; steps < kRuns; steps *= 2) Turn(roundSine, roundCosine, roundSine, roundCosine);
    std::array<double, kRuns> sine, cosine;
    sine[0] = std::sin(double{start});
    cosine[0] = std::cos(double{start});
    for (size_t run = 1; run < kRuns; ++run) {
        sine[run] = sine[run - 1];
        cosine[run] = cosine[run - 1];
        Turn(sine[run], cosine[run], stepSine, stepCosine);
    }
    for (size_t round = 0; round < kRounds; ++round) {
        for (size_t run = 0; run < kRuns; ++run) {
            visit(round * kRuns + run, static_cast<float>(sine[run]), static_cast<float>(cosine[run]));
            Turn(sine[run], cosine[run], roundSine, roundCosine);
        }
    }
    // Its turns have brought the first run to the end angle.
    visit(kFillSteps, static_cast<float>(sine[0]), static_cast<float>(cosine[0]));
}

// A point of the plane as two floats side by side.
struct Point {
    float x, y;
};

// A fill's corner (x, y, 0): the point's two floats copied at once.
void PlaceCorner(Vec3& corner, const Point& point) {
    static_assert(sizeof(Point) == offsetof(Vec3, z), "a point is a corner's x and y");
    std::memcpy(static_cast<void*>(&corner), &point, sizeof(point));
    corner.z = 0;
}

}  // namespace

void GFX::DrawCircleSlice(const Vec3& position, const ColorF& color, float sliceStart, float sliceEnd, float sizeStart,
                          float sizeEnd) {
    const GfxShapes::PropertyIds& ids = GfxShapes::Ids();
    const GfxShapes::ScreenMeasures screen = GfxShapes::MeasureScreen();
    Platform::Material& material = GfxShapes::MaterialFor(CircleSliceMaterial, kCircleSliceShaderPath);
    material.SetFloat(ids.sliceStart, sliceStart);
    material.SetFloat(ids.sliceEnd, sliceEnd);
    material.SetColor(ids.color, color);
    material.SetVector(ids.position, GfxShapes::AsVector(position));
    material.SetFloat(ids.aliasDistance, screen.aliasDistance);
    material.SetFloat(ids.aspect, screen.aspect);
    // The two arcs differ in their radius alone.
    for (const float size : {sizeStart, sizeEnd}) {
        material.SetFloat(ids.size, size);
        GfxShapes::DrawUnitMesh(material, CircleSliceMesh, &GFX::CreateCircleSliceMesh);
    }
    // The sides: lines of blur 1, whose soft edge is the arcs', so they take the arcs' screen measures.
    for (const float turns : {sliceStart, sliceEnd}) {
        const float angle = Radians(turns), sine = std::sin(angle), cosine = std::cos(angle);
        DrawMeasuredLine(OnCircle(position, sine, cosine, sizeStart), OnCircle(position, sine, cosine, sizeEnd), color,
                         screen.aliasDistance, screen.aspect);
    }
}

void GFX::DrawCircleSliceFill(const Vec3& position, const ColorF& color, float sliceStart, float sliceEnd,
                              float sizeStart, float sizeEnd) {
    DrawCircleSliceFill(position, color, sliceStart, sliceEnd, sizeStart, sizeEnd, Mat4::Identity());
}

void GFX::DrawCircleSliceFill(const Vec3& position, const ColorF& color, float sliceStart, float sliceEnd,
                              float sizeStart, float sizeEnd, const Mat4& matrix) {
    Platform::Material& material = GfxShapes::FillMaterial(Material);
    material.SetMatrix(GfxShapes::Ids().rotationMatrix, matrix);
    material.SetPass(0);

    // Each step's two points, on the inner and the outer circle.
    const float centreX = position.x, centreY = position.y;
    std::array<Point, kFillSteps + 1> inner, outer;
    ForEachStep(Radians(sliceStart), Radians(sliceEnd - sliceStart), [&](size_t t, float sine, float cosine) {
        inner[t] = {centreX + sine * sizeStart, centreY + cosine * sizeStart};
        outer[t] = {centreX + sine * sizeEnd, centreY + cosine * sizeEnd};
    });
    // Quad t runs inner t, inner t + 1, outer t + 1, outer t, written where
    // the immediate mode keeps them.
    GfxShapes::BeginFillGeometry(Platform::Immediate::Primitive::Quads, color);
    Vec3* corners = Platform::Immediate::AddVertices(static_cast<int>(kFillSteps * 4));
    const auto placeQuad = [&](size_t t) {
        Vec3* quad = corners + 4 * t;
        PlaceCorner(quad[0], inner[t]);
        PlaceCorner(quad[1], inner[t + 1]);
        PlaceCorner(quad[2], outer[t + 1]);
        PlaceCorner(quad[3], outer[t]);
    };
    // Two a round, so that the loop's own steps cost less than the stores.
    static_assert(kFillSteps % 2 == 0, "the quads pair up");
    for (size_t t = 0; t < kFillSteps; t += 2) {
        placeQuad(t);
        placeQuad(t + 1);
    }
    GfxShapes::EndFillGeometry();
}

}  // namespace Velko
