// Straight line. The unit mesh holds 32 segments from x = 0 (PositionStart) to
// x = 1 (PositionEnd), each moved sideways along Normal by y (-15/16 .. 15/16)
// times AliasDistance, blended into one soft band by the layered-line
// technique. The blur in AliasDistance widens the band and its fall-off alike:
// the layers are weighted as those of a line of blur 1, whose alias distance
// the shader finds from the target's size. With blur 0 every layer lies on the
// line and only one copy is drawn: a hard line.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#vertex
uniform vec4 PositionStart;
uniform vec4 PositionEnd;
uniform vec4 Normal;
uniform float AliasDistance;
uniform float Aspect;
uniform vec2 ScreenSize;
in vec3 aPosition;
out float vWeight;
#include Gfx/Shader/LayeredLines
// AliasDistance at blur 1 is this over the target's shorter side in pixels.
const float kBlurOneAliasScale = 3.0;
// Vertices 2 and 3 are the second copy of the line itself (layer 0 below it).
const int kSecondCopyFirstVertex = 2;
const int kSecondCopyLastVertex = 3;
void main() {
    float spread = abs(aPosition.y);
    bool secondCopy = gl_VertexID >= kSecondCopyFirstVertex && gl_VertexID <= kSecondCopyLastVertex;
    bool onTheLine = spread > 0.0 && AliasDistance == 0.0;
    float unblurred = kBlurOneAliasScale / min(ScreenSize.x, ScreenSize.y);
    vWeight = LayerWeight(spread, unblurred, ScreenSize.y);
    if (vWeight < 0.0 || secondCopy || onTheLine) {
        gl_Position = kOutsideClipVolume;
        vWeight = 0.0;
        return;
    }
    vec3 along = PositionStart.xyz + aPosition.x * (PositionEnd.xyz - PositionStart.xyz);
    vec3 point = along + Normal.xyz * (aPosition.y * AliasDistance);
    // Flat shapes: z is dropped, so depth never clips them and call order decides.
    gl_Position = vec4(point.x * Aspect, point.y, 0.0, 1.0);
}
#fragment
uniform vec4 Color;
in float vWeight;
out vec4 FragColor;
void main() {
    float alpha = Color.a * vWeight;
    FragColor = vec4(Color.rgb * alpha, alpha);
}
