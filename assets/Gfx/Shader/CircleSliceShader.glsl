// Circle slice arcs: the circle outline's 33 loops (see CircleShader, whose
// even layered lines and level of detail they share), of which only the part
// from SliceStart to SliceEnd (turns from +y towards +x) is drawn. The slice
// covers the turns between the smaller and the larger of the two, wherever
// they lie, as the slice fill does when it sweeps forwards or backwards:
// -0.1 to 0.1 and 0.1 to -0.1 both cross +y; a slice of a turn or more is the
// whole circle; equal angles draw nothing. uv.y is the turn at which a segment
// starts: segments outside the slice are clipped, and those that cross one of
// its ends are cut there, where the band stops along the slice's side.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
// Layers up to 3 on either side, and chords within 0.7 pixel of the circle
// with the coverage from the circle, as the circle outline.
#spread_within -0.1875 0.1875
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
in vec3 aNormal;
in vec2 aTexCoord;
flat out vec4 vSegment;
flat out vec4 vSides;
flat out vec2 vSlot;
flat out vec3 vCircle;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/LayeredLinesVertex
#include Gfx/Shader/CircleSamples

// The window point at `turns` (from +y towards +x) and `radius` from Position.
vec2 WindowPoint(float turns, float radius) {
    float angle = turns * kTurn;
    vec3 point = Position.xyz + vec3(sin(angle), cos(angle), 0.0) * radius;
    return ToWindow(vec4(point.x * Aspect, point.y, 0.0, 1.0), ScreenSize);
}

void Clip() {
    ClipLayer();
    vCircle = vec3(0.0);
}

void main() {
    // Cheapest tests first: most vertices end here.
    int layer = LayerOfSpread(aTexCoord.x);
    float reach = kBandReachPixels;
    float radiusPixels = RadiusPixels(Size, mat4(1.0), ScreenSize.y);
    float sagitta = Sagitta(radiusPixels, DetailTurn.y);
    if (LayerUnneeded(layer, aNormal, reach + sagitta)) {
        Clip();
        return;
    }
    // The mesh's order: each loop's segments in turn, start vertex first; the
    // renderer sends only those its level of detail keeps.
    bool startsSegment = WholeRemainder(float(gl_VertexID), 2.0) == 0.0;
    // The kept segment in turns past the slice's first angle (the turn's last
    // one ending at a whole turn), cut to the slice.
    float length = min(DetailStep / kCircleSteps, 1.0 - aTexCoord.y);
    float first = min(SliceStart, SliceEnd), span = abs(SliceEnd - SliceStart);
    float from = aTexCoord.y - first, to = from + length;
    if (span < 1.0) {
        from = fract(from);
        // A segment that begins just before the first angle reaches into the
        // slice from below; it is cut at whichever end it covers more of.
        if (min(from - 1.0 + length, span) > min(from + length, span) - from) from -= 1.0;
        to = min(from + length, span);
        from = max(from, 0.0);
        if (to <= from) {
            Clip();
            return;
        }
    }
    // Its pixels part from its neighbours' (and at a cut, from the slice's
    // side) along the radii through its ends.
    vec2 centre = WindowPoint(0.0, 0.0);
    vec2 a = WindowPoint(first + from, Size), b = WindowPoint(first + to, Size);
    // A cut chord bows less than a whole one: the whole one's bow is enough.
    float bow = ChordBow(a, b, centre, sagitta);
    EvenLayer placed = PlaceEvenLayer(a, b, a - centre, b - centre, startsSegment, layer, reach, bow, ScreenSize);
    if (placed.clipped) {
        Clip();
        return;
    }
    EmitLayer(placed);
    vCircle = vec3(centre, radiusPixels);
}
#fragment
flat in vec4 vSegment;
flat in vec4 vSides;
flat in vec2 vSlot;
flat in vec3 vCircle;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/LayeredLinesFragment
void main() {
    EmitCoverage(EvenLayerCircleCoverage(gl_FragCoord.xy, vSegment, vSides, vSlot, kEdgeBand, vCircle));
}
