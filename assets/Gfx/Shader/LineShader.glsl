// Straight line. The unit mesh holds 32 segments from x = 0 (PositionStart)
// to x = 1 (PositionEnd), each with a layer number in y (sixteenths, -15 ..
// 15); the renderer draws the band between the outermost two
// (#band_of_loops) as one quad, placed in window pixels across the line to
// the band's reach and cut square at the two points. Each pixel takes its
// coverage from its own distance to the line, so the band has the same weight
// at every direction. The blur in AliasDistance (over that of blur 1, which
// the shader finds from the target's size) sets the band (LineBand). With
// blur 0 only the line itself is drawn, one pixel across its major axis and hard.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#band_of_loops position.y 0.9375 -0.9375
#bounds segment PositionStart PositionEnd
#vertex
uniform vec4 PositionStart;
uniform vec4 PositionEnd;
uniform float AliasDistance;
uniform float Aspect;
uniform vec2 ScreenSize;
in vec3 aPosition;
flat out vec4 vSegment;
flat out float vBlur;
#include Gfx/Shader/LayeredLines
// AliasDistance at blur 1 is this over the target's shorter side in pixels.
const float kBlurOneAliasScale = 3.0;

vec2 WindowPoint(vec4 position) {
    vec3 point = position.xyz;
    return ToWindow(vec4(point.x * Aspect, point.y, 0.0, 1.0), ScreenSize);
}

void main() {
    float blurOne = kBlurOneAliasScale / min(ScreenSize.x, ScreenSize.y);
    float blur = abs(AliasDistance) / blurOne;
    vec2 a = WindowPoint(PositionStart), b = WindowPoint(PositionEnd);
    vSegment = vec4(a, b);
    vBlur = blur;
    // A line without length in the plane has no direction to spread across.
    if (distance(a, b) < 1e-4) {
        gl_Position = kOutsideClipVolume;
        return;
    }
    vec2 forward = normalize(b - a);
    // Blur 0: the pixels a rasteriser's one-pixel line lights, one per row or
    // column across the major axis.
    vec2 across = blur > 0.0                           ? vec2(-forward.y, forward.x) * BandReach(LineBand(blur))
                  : abs(forward.x) >= abs(forward.y) ? vec2(0.0, 0.5)
                                                      : vec2(0.5, 0.0);
    // Open ends: the band stops square at both points.
    vec2 end = aPosition.x == 0.0 ? a : b;
    gl_Position = FromWindow(end + across * sign(aPosition.y), ScreenSize);
}
#fragment
flat in vec4 vSegment;
flat in float vBlur;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/LayeredLinesFragment
void main() {
    float blur = vBlur;
    EmitCoverage(blur > 0.0 ? LineCoverage(DistanceToSegment(gl_FragCoord.xy, vSegment), blur) : 1.0);
}
