// Rectangle outline. The unit mesh holds the unit square 32 times, each copy
// a closed loop of four lines that share their corners, with a layer value in
// its depth (z). The even layered lines want each line's layer placed apart
// from its neighbours, which shared corners cannot give; so each kept copy
// draws one layer of two opposite sides: the two copies of depth layer a
// carry the even layer 0, +1, -1, +2, ... for a = 0, 1, 2, 3, ..., the first
// copy (positive depth) its lower and upper sides, the second its right and
// left ones. Every corner is placed for the kept line it starts or ends; a
// line takes its flat values from its last vertex, so each vertex describes
// the line that ends at it, and the other two lines of a copy are discarded.
// Copies whose layer the band does not need are clipped.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
// A straight side needs layers -1 to 1 (its layers lie on the lines of pixel
// centres), carried by depth layers 0 to 2.
#spread_within position.z -0.125 0.125
#bounds box X Y Width Height
#vertex
uniform float X;
uniform float Y;
uniform float Width;
uniform float Height;
uniform float Aspect;
uniform vec2 ScreenSize;
flat out vec4 vSegment;
flat out vec4 vSides;
flat out vec2 vSlot;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/LayeredLinesVertex

// Where the pixels of the sides meeting at `at` part: the bisector of the
// corner, as the layered lines expect it.
vec2 CornerBisector(vec2 before, vec2 at, vec2 after) { return LeftNormal(at - before) + LeftNormal(after - at); }

// The unit square's corners in the mesh's loop order.
const vec2 kSquare[4] = vec2[4](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 1.0));

// Corner k (taken round the loop) of the rectangle in window pixels, placed
// exactly as the fill's corners are.
vec2 Corner(int k) {
    vec2 unit = kSquare[(k + 4) % 4];
    vec2 point = vec2(X + unit.x * Width, Y + unit.y * Height);
    // Flat shapes: z is dropped, so depth never clips them and call order decides.
    return ToWindow(vec4(point.x * Aspect, point.y, 0.0, 1.0), ScreenSize);
}

// Layer `layer` of the side from corner k to corner k + 1, whose pixels part
// from the neighbouring sides' along the corners' bisectors.
EvenLayer SideLayer(int k, bool atStart, int layer, float reach) {
    vec2 before = Corner(k - 1), a = Corner(k), b = Corner(k + 1), after = Corner(k + 2);
    return PlaceEvenLayer(a, b, CornerBisector(before, a, b), CornerBisector(a, b, after), atStart, layer, reach,
                          ScreenSize);
}

void main() {
    int copyOfLayer = gl_VertexID / 4;  // 2a for the positive depth, 2a + 1 for the negative
    int depthLayer = copyOfLayer / 2;
    bool keepsVerticals = copyOfLayer % 2 == 1;
    int corner = gl_VertexID % 4;
    int layer = (depthLayer + 1) / 2 * (depthLayer % 2 == 1 ? 1 : -1);
    float reach = kBandReachPixels;

    // The sides from corners 0 and 2 are horizontal, from 1 and 3 vertical.
    bool endsKeptSide = (corner % 2 == 1) != keepsVerticals;
    // GLSL ES has no ?: of structures.
    EvenLayer kept;
    if (endsKeptSide) {
        kept = SideLayer(corner - 1, false, layer, reach);
    } else {
        kept = SideLayer(corner, true, layer, reach);
    }
    if (kept.clipped) {
        ClipLayer();
        return;
    }
    gl_Position = kept.position;
    EvenLayer ending = SideLayer(corner - 1, false, layer, reach);
    vSegment = ending.segment;
    // A discarded side owns no pixel: with no sides to lie between, every
    // fragment fails the corner test.
    vSides = endsKeptSide ? ending.sides : vec4(0.0);
    vSlot = ending.slot;
}
#fragment
flat in vec4 vSegment;
flat in vec4 vSides;
flat in vec2 vSlot;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/LayeredLinesFragment
void main() { EmitCoverage(EvenLayerCoverage(gl_FragCoord.xy, vSegment, vSides, vSlot, kEdgeBand)); }
