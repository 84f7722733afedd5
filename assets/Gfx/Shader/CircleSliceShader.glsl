// Circle slice arcs: the circle outline's 33 loops (see CircleShader, whose
// band of triangles and level of detail they share), of which only the part
// from SliceStart to SliceEnd (turns from +y towards +x) is drawn. The slice
// covers the turns between the smaller and the larger of the two, wherever
// they lie, as the slice fill does when it sweeps forwards or backwards:
// -0.1 to 0.1 and 0.1 to -0.1 both cross +y; a slice of a turn or more is the
// whole circle; equal angles draw nothing. The chords next to the slice keep
// their band; the others are moved to the centre, which leaves their
// triangles without area; the pixels outside the slice's wedge are left out,
// so the band stops along the slice's sides.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#band_of_loops 0.9375 -0.9375
// Chords within 0.7 pixel of the circle, as the circle outline.
#circle_detail Size 0.7
#bounds circle Position Size
#vertex
uniform float Size;
uniform float SliceStart;
uniform float SliceEnd;
uniform vec4 Position;
uniform float Aspect;
uniform vec2 ScreenSize;
uniform float DetailStep;
uniform vec2 DetailTurn;
in vec3 aPosition;
in vec2 aTexCoord;
// The circle in window pixels (centre, radius); the slice's first and last
// directions; which pixels it keeps: none (0), those between the two
// directions (1, up to half a turn), those not between them the other way
// (2, more than half a turn) or all (3).
flat out vec3 vCircle;
flat out vec4 vEnds;
flat out float vKeeps;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/CircleSamples

// Whether the turns from `from` to `to` (0 <= from < to <= 1) meet the slice
// of `span` turns from `first`.
bool MeetsSlice(float from, float to, float first, float span) {
    return span >= 1.0 || fract(first - from) < to - from || fract(from - first) < span;
}

vec2 Direction(float turns) {
    float angle = turns * kTurn;
    return vec2(sin(angle), cos(angle));
}

void main() {
    float first = min(SliceStart, SliceEnd), span = abs(SliceEnd - SliceStart);
    // The renderer gives each kept segment's start vertex, sample 0 also
    // ending the turn's last chord.
    float sampleNumber = WholeRemainder(floor(float(gl_VertexID) * 0.5), kCircleSteps);
    float before = sampleNumber > 0.0 ? sampleNumber - DetailStep : KeptSample(kCircleSteps - 1.0, DetailStep);
    float after = min(sampleNumber + DetailStep, kCircleSteps);
    float turn = sampleNumber / kCircleSteps;
    bool needed = span > 0.0 && (MeetsSlice(before / kCircleSteps, sampleNumber > 0.0 ? turn : 1.0, first, span) ||
                                 MeetsSlice(turn, after / kCircleSteps, first, span));
    vec2 centre = ToWindow(vec4(Position.x * Aspect, Position.y, 0.0, 1.0), ScreenSize);
    vec3 point3 = Position.xyz + aPosition * Size;
    vec2 point = ToWindow(vec4(point3.x * Aspect, point3.y, 0.0, 1.0), ScreenSize);
    gl_Position = FromWindow(needed ? BandPoint(centre, point, aTexCoord.x > 0.0, kBandReachPixels, HalfTurnCosine(DetailTurn.y)) : centre,
                             ScreenSize);
    vCircle = vec3(centre, length(point - centre));
    vEnds = vec4(Direction(first), Direction(first + span));
    vKeeps = span <= 0.0 ? 0.0 : span >= 1.0 ? 3.0 : span <= 0.5 ? 1.0 : 2.0;
}
#fragment
flat in vec3 vCircle;
flat in vec4 vEnds;
flat in float vKeeps;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/LayeredLinesFragment

// The z of a x b: negative where b lies clockwise of a.
float Cross(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }

void main() {
    vec2 offset = gl_FragCoord.xy - vCircle.xy;
    // Clockwise from the first direction, and not past the last.
    bool afterFirst = Cross(vEnds.xy, offset) <= 0.0, beforeLast = Cross(vEnds.zw, offset) > 0.0;
    bool kept = vKeeps == 3.0 || (vKeeps == 1.0 && afterFirst && beforeLast) ||
                (vKeeps == 2.0 && (afterFirst || beforeLast));
    EmitCoverage(kept ? BandCoverage(length(offset) - vCircle.z, kEdgeBand) : -1.0);
}
