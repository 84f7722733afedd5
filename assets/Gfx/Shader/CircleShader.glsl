// Circle outline. The unit mesh holds 33 loops of the unit circle: loop 0 on
// the circle, the others with a layer number in uv.x (sixteenths, -15 .. 15).
// Each kept segment places its layers in window pixels by the even layered
// lines; loops 1 and 17, which repeat loop 0, and the layers the band does
// not need here are clipped. Output is premultiplied so the target's alpha stays correct.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
// Its coverage comes from the circle, not its chords: they need only stay close
// enough that its layers still reach. The renderer sends only the segments its
// level of detail keeps, with their step in DetailStep and its turn in
// DetailTurn. Chords may lie up to 0.7 pixel inside the circle, so that it
// takes few of them; the side they bow from then needs layers up to 3
// (MostLayersNeeded of the band's 1.5-pixel reach and the bow).
#spread_within -0.1875 0.1875
#circle_detail Size Matrix 0.7
#bounds circle Position Size Matrix
#vertex
uniform float Size;
uniform vec4 Position;
uniform float Aspect;
uniform mat4 Matrix;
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

// Matrix times the centre, shared by every point of the circle.
vec4 placedCentre;

// A point of the circle in clip space, from its unit direction: Matrix acts
// on the finished point of the drawing space, Position + direction x Size
// (taken apart, as the centre's share is the same for all four points). z is
// dropped, so depth never clips flat shapes.
vec4 ClipPoint(vec2 direction) {
    vec4 placed = placedCentre + (Matrix[0] * direction.x + Matrix[1] * direction.y) * Size;
    return vec4(placed.x * Aspect, placed.y, 0.0, placed.w);
}

// Sends the vertex where the rasteriser never sees its segment.
void Clip() {
    ClipLayer();
    vCircle = vec3(0.0);
}

void main() {
    // Cheapest tests first: most vertices end here.
    int layer = LayerOfSpread(aTexCoord.x);
    float reach = kBandReachPixels;
    float radiusPixels = RadiusPixels(Size, Matrix, ScreenSize.y);
    float sagitta = Sagitta(radiusPixels, DetailTurn.y);
    if (LayerUnneeded(layer, aNormal, reach + sagitta)) {
        Clip();
        return;
    }
    // The mesh's order: each loop's segments in turn, start vertex first.
    float vertex = float(gl_VertexID);
    bool startsSegment = WholeRemainder(vertex, 2.0) == 0.0;
    float segment = WholeRemainder(floor(vertex * 0.5), kCircleSteps);

    // The kept segment runs from its sample to the step-th next, the turn's
    // last one only to sample 255 (on sample 0, straight up); its pixels part
    // from its neighbours' along the radii through its ends.
    vec2 firstDirection = startsSegment ? aPosition.xy : TurnBySteps(aPosition.xy, -1.0);
    vec2 lastDirection = segment + DetailStep >= kCircleSteps
                             ? vec2(0.0, 1.0)
                             : vec2(DetailTurn.y * firstDirection.x + DetailTurn.x * firstDirection.y,
                                    DetailTurn.y * firstDirection.y - DetailTurn.x * firstDirection.x);
    placedCentre = Matrix * vec4(Position.xyz, 1.0);
    vec4 clipA = ClipPoint(firstDirection), clipB = ClipPoint(lastDirection);
    vec2 centre = ToWindow(vec4(placedCentre.x * Aspect, placedCentre.y, 0.0, placedCentre.w), ScreenSize);
    vec2 a = ToWindow(clipA, ScreenSize), b = ToWindow(clipB, ScreenSize);
    // A shortened last chord bows less than a whole one: the whole one's bow is enough.
    float bow = ChordBow(a, b, centre, sagitta);
    EvenLayer placed = PlaceEvenLayer(a, b, a - centre, b - centre, startsSegment, layer, reach, bow, ScreenSize);
    // A segment reaching behind the eye has no place in window pixels.
    if (placed.clipped || min(clipA.w, clipB.w) <= 0.0) {
        Clip();
        return;
    }
    EmitLayer(placed);
    vCircle = vec3(centre, 0.5 * (length(a - centre) + length(b - centre)));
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
