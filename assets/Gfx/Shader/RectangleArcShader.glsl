// Rounded-rectangle outline. The unit mesh holds the unit circle as 33 rings;
// each endpoint names its corner in (u, v), and segments whose endpoints name
// different corners stretch into the straight sides. An endpoint is placed at
// its corner's centre, (X + Arc + u Width, Y + Arc + v Height) with Width and
// Height those of the rectangle between the centres, plus Arc times its point
// of the circle; ring 0 (no normal) lies on the outline, the others are moved
// along the normal's (x, y) by its z (-15/16 .. 15/16) times AliasDistance and
// blended into one soft band by the layered-line technique. Rings 1 and 17
// lie exactly on ring 0 and are clipped.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#vertex
uniform float X;
uniform float Y;
uniform float Width;
uniform float Height;
uniform float Arc;
uniform float AliasDistance;
uniform float Aspect;
uniform vec2 ScreenSize;
in vec3 aPosition;
in vec3 aNormal;
in vec2 aTexCoord;
out float vWeight;
#include Gfx/Shader/LayeredLines
const int kRingVertices = 510;
void main() {
    float spread = abs(aNormal.z);
    bool onRingZero = spread == 0.0 && dot(aNormal.xy, aNormal.xy) > 0.0;
    vWeight = LayerWeight(spread, AliasDistance, ScreenSize.y);
    if (vWeight < 0.0 || onRingZero) {
        gl_Position = kOutsideClipVolume;
        vWeight = 0.0;
        return;
    }
    // A ring's last endpoint lands back on its first, at the top; the rounding
    // of its sine names the upper right corner, which would draw the upper
    // side a second time. It takes the first endpoint's corner, the upper left.
    vec2 corner = gl_VertexID % kRingVertices == kRingVertices - 1 ? vec2(0.0, 1.0) : aTexCoord;
    vec2 centre = vec2(X + Arc + corner.x * Width, Y + Arc + corner.y * Height);
    vec2 point = centre + aPosition.xy * Arc + aNormal.xy * (aNormal.z * AliasDistance);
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
