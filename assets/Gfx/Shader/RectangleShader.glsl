// Rectangle outline. The unit mesh holds the unit square 32 times, its depth
// (z) a signed spread from -15/16 to 15/16. Each copy is placed on the
// rectangle exactly as the fill's corners are, then moved outwards (inwards
// for a negative depth) by its depth times AliasDistance along the corner's
// diagonal (2x - 1, 2y - 1), which moves every side by that distance; the
// layered-line technique blends the copies into one soft band, opaque on the
// edge. The two copies at depth 0 coincide: the second (vertices 4 to 7) is
// clipped, so that a translucent edge is not drawn twice.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#vertex
uniform float X;
uniform float Y;
uniform float Width;
uniform float Height;
uniform float AliasDistance;
uniform float Aspect;
uniform vec2 ScreenSize;
in vec3 aPosition;
out float vWeight;
#include Gfx/Shader/LayeredLines
const int kRepeatedEdgeFirst = 4;
const int kRepeatedEdgeEnd = 8;
void main() {
    float depth = aPosition.z;
    bool repeatsTheEdge = gl_VertexID >= kRepeatedEdgeFirst && gl_VertexID < kRepeatedEdgeEnd;
    vWeight = LayerWeight(abs(depth), AliasDistance, ScreenSize.y);
    if (vWeight < 0.0 || repeatsTheEdge) {
        gl_Position = kOutsideClipVolume;
        vWeight = 0.0;
        return;
    }
    vec2 corner = vec2(X + aPosition.x * Width, Y + aPosition.y * Height);
    vec2 point = corner + (aPosition.xy * 2.0 - 1.0) * (depth * AliasDistance);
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
