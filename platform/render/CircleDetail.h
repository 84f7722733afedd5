#pragma once
// Level of detail for meshes of the unit circle (#circle_detail): how many of
// a circle's 255 samples a draw keeps, and which of the mesh's primitives
// reach the GL then, for the two layouts a mesh builder may declare
// (MeshLayout, platform/core/Mesh.h):
//  - circle loops: every step-th segment is kept, and the shader stretches it
//    to the step-th next sample (the loop's last one stops at sample 255, on
//    sample 0);
//  - a circle fan: the polygon of the kept samples is drawn instead, cut into
//    a few large triangles, which a software rasteriser fills far faster than
//    thin spokes meeting at the centre.
// A plain mesh is drawn whole.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Mesh.h"

namespace Platform {
namespace CircleDetail {

constexpr int kSegments = 255;
// A circle loop's vertices: each segment has its own two.
constexpr int kVerticesPerLoop = 2 * kSegments;
// The coarsest step kept: three chords, a triangle.
constexpr int kWidestStep = 85;

// The coarsest whole step (1 .. kWidestStep) whose chords stay within
// `sagittaPixels` of a circle `radiusPixels` in radius.
int SampleStep(float radiusPixels, float sagittaPixels);

// The turn over `step` samples as (sin, cos), for the shader's DetailTurn.
std::array<float, 2> TurnOfStep(int step);

// Whether the packed indices of a line list (`lines`) or triangle list are of
// the circle `layout`; a plain layout fits any.
bool Fits(MeshLayout layout, const std::vector<uint32_t>& indices, bool lines);

// Whether segment `startVertex` / 2 of a line-loop mesh is kept at `step`.
bool KeepsSegment(uint32_t startVertex, int step);

// The triangles of a fan's kept polygon at `step`: samples 0, step, 2 step, ...
// as vertices 1 + sample, split by halves so that most of the area lies in a
// few triangles. Empty for a step that leaves fewer than three samples.
std::vector<uint32_t> FanPolygon(int step);

// The band between loops `outerLoop` and `innerLoop` of a circle-loops mesh
// at `step`: per kept chord, from sample k to the step-th next (the turn's
// last one to sample 0), two triangles over the start vertices of the two
// loops' segments at both ends. Neighbouring chords share their end's
// vertices, so their edges match exactly; both triangles of a chord end on
// its outer vertex at the chord's end, which hands the flat outputs on.
std::vector<uint32_t> BandTriangles(int outerLoop, int innerLoop, int step);

}  // namespace CircleDetail
}  // namespace Platform
