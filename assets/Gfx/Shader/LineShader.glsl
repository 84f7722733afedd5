// Straight line on the even layered lines. The unit mesh holds 32 segments
// from x = 0 (PositionStart) to x = 1 (PositionEnd), each with a layer number
// in y (sixteenths, -15 .. 15); each kept layer is placed in window pixels
// across the line and keeps the pixels of its own slot, so the band has the
// same weight at every direction and its ends are cut square at the two
// points. The blur in AliasDistance (over that of blur 1, which the shader
// finds from the target's size) sets the band (LineBand); the mesh's 15 layers
// a side cover a blur of about 6. With blur 0 only the line itself is drawn,
// one pixel wide and hard. Layer 0's second copy
// (vertices 2 and 3) and the layers the band does not need are clipped.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#bounds segment PositionStart PositionEnd
#vertex
uniform vec4 PositionStart;
uniform vec4 PositionEnd;
uniform float AliasDistance;
uniform float Aspect;
uniform vec2 ScreenSize;
in vec3 aPosition;
out vec4 vSegment;
out vec4 vSides;
out vec2 vSlot;
out float vBlur;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/LayeredLinesVertex
// AliasDistance at blur 1 is this over the target's shorter side in pixels.
const float kBlurOneAliasScale = 3.0;

vec2 WindowPoint(vec4 position) {
    vec3 point = position.xyz;
    return ToWindow(vec4(point.x * Aspect, point.y, 0.0, 1.0), ScreenSize);
}

void Clip() {
    ClipLayer();
    vBlur = 0.0;
}

void main() {
    int layer = LayerOfSpread(aPosition.y);
    bool secondCopy = gl_VertexID == 2 || gl_VertexID == 3;
    float blurOne = kBlurOneAliasScale / min(ScreenSize.x, ScreenSize.y);
    float blur = abs(AliasDistance) / blurOne;
    float reach = BandReach(LineBand(blur));
    vec2 a = WindowPoint(PositionStart), b = WindowPoint(PositionEnd);
    // A line without length in the plane has no direction to spread across.
    if (secondCopy || abs(layer) > MostLayersNeeded(reach) || distance(a, b) < 1e-4) {
        Clip();
        return;
    }
    // Open ends: the band stops square at both points.
    vec2 across = LeftNormal(b - a);
    EvenLayer placed = PlaceEvenLayer(a, b, across, across, aPosition.x == 0.0, layer, reach, ScreenSize);
    if (placed.clipped) {
        Clip();
        return;
    }
    // Blur 0: the line itself from point to point, with no layers to run on.
    placed.position = blur > 0.0 ? placed.position : FromWindow(aPosition.x == 0.0 ? a : b, ScreenSize);
    EmitLayer(placed);
    vBlur = blur;
}
#fragment
in vec4 vSegment;
in vec4 vSides;
in vec2 vSlot;
in float vBlur;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/LayeredLinesFragment
void main() {
    // Blur 0: the one pixel-wide line the rasteriser draws, whole.
    float coverage = 1.0;
    float blur = vBlur;
    if (blur > 0.0) {
        coverage = EvenLayerOwns(gl_FragCoord.xy, vSegment, vSides, vSlot)
                       ? LineCoverage(DistanceToSegment(gl_FragCoord.xy, vSegment), blur)
                       : -1.0;
    }
    EmitCoverage(coverage);
}
