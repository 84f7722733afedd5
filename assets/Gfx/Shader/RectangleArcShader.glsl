// Rounded-rectangle outline. The unit mesh holds the unit circle as 33 rings;
// each endpoint names its corner in (u, v), and segments whose endpoints name
// different corners stretch into the straight sides. A sample of the circle
// is placed at its corner's centre, (X + Arc + u Width, Y + Arc + v Height)
// with Width and Height those of the rectangle between the centres, plus Arc
// times its point of the circle. Each kept segment places its layers (the
// normal's z, in sixteenths) in window pixels by the even layered lines;
// rings 1 and 17, which repeat ring 0, the layers the band does not need, and
// the segments that small corners' level of detail drops are clipped.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
// Layers up to 2 on either side (MostLayersNeeded of the band's 1.5-pixel
// reach), in the normal's z.
#spread_within normal.z -0.125 0.125
#bounds box X Y Width Height Arc
#vertex
uniform float X;
uniform float Y;
uniform float Width;
uniform float Height;
uniform float Arc;
uniform float Aspect;
uniform vec2 ScreenSize;
in vec3 aNormal;
out vec4 vSegment;
out vec4 vSides;
out vec2 vSlot;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/LayeredLinesVertex
#include Gfx/Shader/CircleSamples

// Where the pixels of the sides meeting at `at` part: the bisector of the
// corner, as the layered lines expect it.
vec2 CornerBisector(vec2 before, vec2 at, vec2 after) { return LeftNormal(at - before) + LeftNormal(after - at); }

// The widest level-of-detail step that leaves each corner (a quarter turn is
// 63.75 samples) four samples, three chords, so that every chord crosses one
// side at most and a small corner stays round.
const float kWidestCornerStep = 15.0;
const float kQuarterTurnSamples = 63.75;
const float kQuarterTurn = 1.5707964;

// Kept sample k (of the level of detail `step`) of the outline in window
// pixels. Its corner follows the signs of its direction, as the mesh's
// selectors do; sample 255 is sample 0, whose sine is exactly 0: the upper
// left corner, so that only one segment spans the upper side. Within its
// corner the kept samples are spread evenly from tangent point to tangent
// point, so that the segments spanning the sides run exactly along them.
vec2 OutlinePoint(float k, float step) {
    float index = WholeRemainder(k, kCircleSteps);
    vec2 direction = SampleDirection(index);
    vec2 corner = vec2(direction.x > 0.0 ? 1.0 : 0.0, direction.y > 0.0 ? 1.0 : 0.0);
    // Quarters from +y towards +x: upper right, lower right, lower left, upper left.
    float quarter = corner.x > 0.0 ? 1.0 - corner.y : 2.0 + corner.y;
    index = quarter == 3.0 && index < kQuarterTurnSamples ? index + kCircleSteps : index;
    float firstKept = step * (floor(quarter * kQuarterTurnSamples / step) + 1.0);
    float lastKept = step * floor((quarter + 1.0) * kQuarterTurnSamples / step);
    float angle = (quarter + (index - firstKept) / max(lastKept - firstKept, 1.0)) * kQuarterTurn;
    direction = vec2(sin(angle), cos(angle));
    vec2 point = vec2(X + Arc + corner.x * Width, Y + Arc + corner.y * Height) + direction * Arc;
    // Flat shapes: z is dropped, so depth never clips them and call order decides.
    return ToWindow(vec4(point.x * Aspect, point.y, 0.0, 1.0), ScreenSize);
}

void main() {
    // Cheapest tests first: most vertices end here.
    int layer = LayerOfSpread(aNormal.z);
    float reach = kBandReachPixels;
    if (LayerUnneeded(layer, aNormal, reach)) {
        ClipLayer();
        return;
    }
    float step = min(SampleStepAndTurn(abs(Arc) * ScreenSize.y * 0.5, kMaxSagittaPixels).x, kWidestCornerStep);
    // The mesh's order: each ring's segments in turn, start vertex first.
    float vertexIndex = float(gl_VertexID);
    bool startsSegment = WholeRemainder(vertexIndex, 2.0) == 0.0;
    float first = WholeRemainder(floor(vertexIndex * 0.5), kCircleSteps);
    if (WholeRemainder(first, step) != 0.0) {
        ClipLayer();
        return;
    }
    // The kept segment's pixels part from its neighbours' along the bisectors
    // of the corners at its ends.
    vec2 before = OutlinePoint(first - step, step), a = OutlinePoint(first, step), b = OutlinePoint(first + step, step),
         after = OutlinePoint(first + 2.0 * step, step);
    EvenLayer placed = PlaceEvenLayer(a, b, CornerBisector(before, a, b), CornerBisector(a, b, after), startsSegment,
                                      layer, reach, ScreenSize);
    if (placed.clipped) {
        ClipLayer();
        return;
    }
    EmitLayer(placed);
}
#fragment
in vec4 vSegment;
in vec4 vSides;
in vec2 vSlot;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/LayeredLinesFragment
void main() { EmitCoverage(EvenLayerCoverage(gl_FragCoord.xy, vSegment, vSides, vSlot, kEdgeBand)); }
