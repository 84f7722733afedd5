// Circle outline. The unit mesh holds 33 loops of the unit circle: loop 0 on
// the circle, the others with a layer number in uv.x (sixteenths, -15 .. 15).
// The renderer draws it as a band of triangles between the outermost loops
// (#band_of_loops): per kept chord a trapezoid between the radii through its
// ends, from inside the band's inner reach to outside its outer reach, which
// neighbouring chords share exactly, so every pixel of the band is drawn once.
// Each pixel takes its coverage from its own distance to the circle itself,
// not to the chord. Output is premultiplied so the target's alpha stays correct.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#band_of_loops 0.9375 -0.9375
// Chords only bound the band, so they may lie well inside the circle: the
// renderer keeps every DetailStep-th sample (its turn in DetailTurn), for
// chords within 0.7 pixel of the circle.
#circle_detail Size Matrix 0.7
#bounds circle Position Size Matrix
#vertex
uniform float Size;
uniform vec4 Position;
uniform float Aspect;
uniform mat4 Matrix;
uniform vec2 ScreenSize;
uniform vec2 DetailTurn;
in vec3 aPosition;
in vec2 aTexCoord;
// The circle in window pixels: its centre, and the inverse of the matrix
// that takes the unit circle onto it (its radius times a rotation for a
// circle, any other for one that Matrix squashes into an ellipse).
flat out vec2 vCentre;
flat out vec4 vToUnit;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/CircleSamples

// The widest half turn a squashed circle's chord is pushed out for (80
// degrees): past it the band's corners would run off far.
const float kWidestHalfTurn = 1.4;

// Matrix times the centre, shared by every point of the circle.
vec4 placedCentre;

// A point of the circle in window pixels, from its unit direction: Matrix
// acts on the finished point of the drawing space, Position + direction x
// Size (taken apart, as the centre's share is the same for every point). z is
// dropped, so depth never clips flat shapes.
vec4 ClipPoint(vec2 direction) {
    vec4 placed = placedCentre + (Matrix[0] * direction.x + Matrix[1] * direction.y) * Size;
    return vec4(placed.x * Aspect, placed.y, 0.0, placed.w);
}

void main() {
    placedCentre = Matrix * vec4(Position.xyz, 1.0);
    vec4 clipPoint = ClipPoint(aPosition.xy);
    vec2 centre = ToWindow(vec4(placedCentre.x * Aspect, placedCentre.y, 0.0, placedCentre.w), ScreenSize);
    vec2 point = ToWindow(clipPoint, ScreenSize);
    // The unit circle's axes on the screen.
    vec2 alongX = ToWindow(ClipPoint(vec2(1.0, 0.0)), ScreenSize) - centre;
    vec2 alongY = ToWindow(ClipPoint(vec2(0.0, 1.0)), ScreenSize) - centre;
    float determinant = alongX.x * alongY.y - alongX.y * alongY.x;
    // A point behind the eye has no place in window pixels, nor has a circle
    // squashed flat an inside.
    if (min(clipPoint.w, placedCentre.w) <= 0.0 || abs(determinant) < 1e-6) {
        gl_Position = kOutsideClipVolume;
        vCentre = vec2(0.0);
        vToUnit = vec4(0.0);
        return;
    }
    // Along its radius a point of an ellipse lies up to 1 / cos of the
    // largest angle between radius and normal nearer the edge than across
    // it, and a chord turns by up to the squash times the samples' turn: that
    // much more reach and push, exactly the band's for a circle.
    float longest = max(length(alongX), length(alongY)), shortest = min(length(alongX), length(alongY));
    float squash = longest / max(shortest, 1e-6);
    float reach = kBandReachPixels * (squash * squash + 1.0) / (2.0 * squash);
    float halfTurnCosine = squash > 1.0 ? cos(min(squash * 0.5 * atan(DetailTurn.x, DetailTurn.y), kWidestHalfTurn))
                                        : HalfTurnCosine(DetailTurn.y);
    gl_Position = FromWindow(BandPoint(centre, point, aTexCoord.x > 0.0, reach, halfTurnCosine), ScreenSize);
    vCentre = centre;
    vToUnit = vec4(alongY.y, -alongX.y, -alongY.x, alongX.x) / determinant;
}
#fragment
flat in vec2 vCentre;
flat in vec4 vToUnit;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/LayeredLinesFragment
void main() {
    // The pixel in the unit circle's terms, and its distance to the edge to
    // first order: exact for a circle, within a few hundredths of a pixel
    // over an ellipse's band.
    mat2 toUnit = mat2(vToUnit.xy, vToUnit.zw);
    vec2 unit = toUnit * (gl_FragCoord.xy - vCentre);
    float unitLength = length(unit);
    vec2 direction = unitLength > 0.0 ? unit / unitLength : vec2(1.0, 0.0);
    float edgeDistance = (unitLength - 1.0) / length(direction * toUnit);
    EmitCoverage(BandCoverage(edgeDistance, kEdgeBand));
}
