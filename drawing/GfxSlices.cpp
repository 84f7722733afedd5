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
constexpr size_t kRuns = 8, kRunSteps = kFillSteps / kRuns;
static_assert(kRuns * kRunSteps == kFillSteps, "the runs share the steps out whole");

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

// Calls visit(t, sine, cosine) for the fill's 65 steps t, from the start angle
// to start + sweep, in no particular order. Each step is turned from the one
// before by the step's sine and cosine, in double precision, so that the
// turns drift by far less than a float's rounding: two sines and cosines a
// call, not 65. The steps are eight runs of eight, each run turned from the
// one before by eight steps and then stepped through beside the others:
// eight short chains of dependent turns rather than one of 64, which kept
// the processor waiting at every turn.
template <class Visit>
void ForEachStep(float start, float sweep, Visit&& visit) {
    const double step = sweep * double{kFillStep};
    const double stepSine = std::sin(step), stepCosine = std::cos(step);
    double runSine = stepSine, runCosine = stepCosine;
    for (size_t steps = 1; steps < kRunSteps; steps *= 2) Turn(runSine, runCosine, runSine, runCosine);
    std::array<double, kRuns> sine, cosine;
    sine[0] = std::sin(double{start});
    cosine[0] = std::cos(double{start});
    for (size_t run = 1; run < kRuns; ++run) {
        sine[run] = sine[run - 1];
        cosine[run] = cosine[run - 1];
        Turn(sine[run], cosine[run], runSine, runCosine);
    }
    for (size_t step = 0; step < kRunSteps; ++step) {
        for (size_t run = 0; run < kRuns; ++run) {
            visit(run * kRunSteps + step, static_cast<float>(sine[run]), static_cast<float>(cosine[run]));
            Turn(sine[run], cosine[run], stepSine, stepCosine);
        }
    }
    // Its turns have brought the last run to the end angle.
    visit(kFillSteps, static_cast<float>(sine[kRuns - 1]), static_cast<float>(cosine[kRuns - 1]));
}

// A point of the plane as two floats side by side.
struct Point {
    float x, y;
};

// A fill's corner (x, y, 0): the point's two floats stored at once, which
// takes one store fewer than writing x and y apart.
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

    // The centre is read once: the compiler cannot tell that the corners
    // written are not the caller's position.
    const float centreX = position.x, centreY = position.y;
    // Written where the immediate mode keeps them, as each step's points are
    // found, so that the stores, which take the most time, go on beside the
    // turns. Step t's points are corners 0 and 3 of quad t and 1 and 2 of
    // quad t - 1: quad t runs inner t, inner t + 1, outer t + 1, outer t.
    GfxShapes::BeginFillGeometry(Platform::Immediate::Primitive::Quads, color);
    Vec3* corners = Platform::Immediate::AddVertices(static_cast<int>(kFillSteps * 4));
    ForEachStep(Radians(sliceStart), Radians(sliceEnd - sliceStart), [&](size_t t, float sine, float cosine) {
        const Point inner{centreX + sine * sizeStart, centreY + cosine * sizeStart};
        const Point outer{centreX + sine * sizeEnd, centreY + cosine * sizeEnd};
        if (t < kFillSteps) {
            PlaceCorner(corners[4 * t], inner);
            PlaceCorner(corners[4 * t + 3], outer);
        }
        if (t > 0) {
            PlaceCorner(corners[4 * t - 3], inner);
            PlaceCorner(corners[4 * t - 2], outer);
        }
    });
    GfxShapes::EndFillGeometry();
}

}  // namespace Velko
