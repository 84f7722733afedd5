// Rounded-rectangle outline. The unit mesh holds the unit circle as 33 rings
// (layers in the normal's z); the renderer draws the band between the
// outermost two (#band_of_loops), two triangles per segment. A sample of the
// circle belongs to the corner its direction points to, whose centre is
// (X + Arc + u Width, Y + Arc + v Height) with Width and Height those of the
// rectangle between the centres; the corner keeps every step-th sample (for
// chords within the band sagitta of its arc, and at least three chords),
// spread evenly from tangent point to tangent point, so that the segments
// spanning the sides run exactly along them, and moves the others onto the
// last kept one, which leaves their triangles without area. Each kept
// segment's band reaches from inside the band's inner reach to outside its
// outer reach along the radii through its ends; each pixel takes its
// coverage from its own distance to the rounded rectangle itself.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#band_of_loops normal.z 0.9375 -0.9375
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
// The rectangle between the corners' centres in window pixels: its centre,
// its half width and height, and the corners' radius.
flat out vec2 vCentre;
flat out vec3 vHalfSizeAndArc;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/CircleSamples

// The widest level-of-detail step that leaves each corner (a quarter turn is
// 63.75 samples) four samples, three chords, so that every chord crosses one
// side at most and a small corner stays round.
const float kWidestCornerStep = 15.0;
const float kQuarterTurnSamples = 63.75;
const float kQuarterTurn = 1.5707964;

vec2 PixelPoint(vec2 point) { return ToWindow(vec4(point.x * Aspect, point.y, 0.0, 1.0), ScreenSize); }

// Kept sample k (of the level of detail `step`) of the outline: its corner's
// centre in window pixels, its direction from there, the corner's outward
// signs and the turn of the corner's chords. The corner follows the signs of
// the sample's direction, as the mesh's selectors do; sample 255 is sample 0,
// whose sine is exactly 0: the upper left corner, so that only one segment
// spans the upper side.
struct CornerPoint {
    vec2 centre;
    vec2 direction;
    vec2 signs;
    float chordTurn;
};
CornerPoint OutlineCorner(float k, float step) {
    float index = WholeRemainder(k, kCircleSteps);
    vec2 direction = SampleDirection(index);
    vec2 corner = vec2(direction.x > 0.0 ? 1.0 : 0.0, direction.y > 0.0 ? 1.0 : 0.0);
    // Quarters from +y towards +x: upper right, lower right, lower left, upper left.
    float quarter = corner.x > 0.0 ? 1.0 - corner.y : 2.0 + corner.y;
    index = quarter == 3.0 && index < kQuarterTurnSamples ? index + kCircleSteps : index;
    float firstKept = step * (floor(quarter * kQuarterTurnSamples / step) + 1.0);
    float lastKept = step * floor((quarter + 1.0) * kQuarterTurnSamples / step);
    float span = max(lastKept - firstKept, step);
    float angle = (quarter + (index - firstKept) / span) * kQuarterTurn;
    CornerPoint point;
    point.centre = PixelPoint(vec2(X + Arc + corner.x * Width, Y + Arc + corner.y * Height));
    point.direction = vec2(sin(angle), cos(angle));
    point.signs = corner * 2.0 - 1.0;
    point.chordTurn = kQuarterTurn * step / span;
    return point;
}

void main() {
    float arcPixels = Arc * ScreenSize.y * 0.5;
    float step = min(SampleStep(abs(arcPixels), kBandSagittaPixels), kWidestCornerStep);
    // The renderer gives each segment's start vertex: ring r's segment s is vertex 2 (255 r + s).
    float sampleNumber = WholeRemainder(floor(float(gl_VertexID) * 0.5), kCircleSteps);
    CornerPoint corner = OutlineCorner(KeptSample(sampleNumber, step), step);
    vec2 boxCentre = PixelPoint(vec2(X + Arc + 0.5 * Width, Y + Arc + 0.5 * Height));
    vec2 placed;
    if (aNormal.z > 0.0) {
        placed = corner.centre + corner.direction * (arcPixels + kBandReachPixels) / cos(0.5 * corner.chordTurn);
    } else {
        // Inside a corner rounder than the band's reach the band's inner edge
        // is round too; inside a sharper one it is the corner of the
        // rectangle that far in, which stops at the rectangle's middle.
        placed = arcPixels >= kBandReachPixels ? corner.centre + corner.direction * (arcPixels - kBandReachPixels)
                                               : corner.centre - corner.signs * (kBandReachPixels - arcPixels);
        placed = boxCentre + corner.signs * max(corner.signs * (placed - boxCentre), 0.0);
    }
    gl_Position = FromWindow(placed, ScreenSize);
    vCentre = boxCentre;
    vHalfSizeAndArc = vec3(abs(PixelPoint(vec2(X + Arc + Width, Y + Arc + Height)) - boxCentre), arcPixels);
}
#fragment
flat in vec2 vCentre;
flat in vec3 vHalfSizeAndArc;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/LayeredLinesFragment
void main() {
    vec2 beyond = abs(gl_FragCoord.xy - vCentre) - vHalfSizeAndArc.xy;
    float edgeDistance = length(max(beyond, 0.0)) + min(max(beyond.x, beyond.y), 0.0) - vHalfSizeAndArc.z;
    EmitCoverage(BandCoverage(edgeDistance, kEdgeBand));
}
