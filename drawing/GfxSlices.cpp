// Circle slices: the outline is two arcs of the slice mesh, trimmed to the
// slice by the shader, and two radial lines; the fill is 64 immediate quads.
#include <array>
#include <cmath>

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
    // Written where the immediate mode keeps them. Each step's angle is
    // shared by two quads: step t's points are corners 0 and 3 of quad t and
    // 1 and 2 of quad t - 1.
    GfxShapes::BeginFillGeometry(Platform::Immediate::Primitive::Quads, color);
    Vec3* corners = Platform::Immediate::AddVertices(static_cast<int>(kFillSteps * 4));
    ForEachStep(Radians(sliceStart), Radians(sliceEnd - sliceStart), [&](size_t t, float s, float c) {
        const float innerX = centreX + s * sizeStart, innerY = centreY + c * sizeStart;
        const float outerX = centreX + s * sizeEnd, outerY = centreY + c * sizeEnd;
        if (t < kFillSteps) {
            GfxShapes::PlaceFillVertex(corners[4 * t], innerX, innerY);
            GfxShapes::PlaceFillVertex(corners[4 * t + 3], outerX, outerY);
        }
        if (t > 0) {
            GfxShapes::PlaceFillVertex(corners[4 * t - 3], innerX, innerY);
            GfxShapes::PlaceFillVertex(corners[4 * t - 2], outerX, outerY);
        }
    });
    GfxShapes::EndFillGeometry();
}

}  // namespace Velko
