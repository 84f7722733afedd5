// Disc: a fan of the unit circle placed at Position and scaled by Size, filled
// flat. Its edge is hard; the outline drawn over it softens the rim, so both
// map points alike (Matrix on the finished point, then x times Aspect) and
// keep the same samples: a small disc moves each rim vertex back to the last
// sample its level of detail keeps, which leaves the dropped triangles empty.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#vertex
uniform float Size;
uniform vec4 Position;
uniform float Aspect;
uniform mat4 Matrix;
uniform vec2 ScreenSize;
in vec3 aPosition;
#include Gfx/Shader/CircleSamples
void main() {
    vec3 direction = aPosition;
    if (dot(aPosition, aPosition) > 0.0) {
        float step = SampleStep(RadiusPixels(Size, Matrix, ScreenSize.y));
        // Sample 255 is found as sample 0, the same point.
        direction = vec3(SampleDirection(KeptSample(SampleOf(aPosition.xy), step)), 0.0);
    }
    vec4 placed = Matrix * vec4(Position.xyz + direction * Size, 1.0);
    // Flat shapes: z is dropped, so depth never clips them and call order decides.
    gl_Position = vec4(placed.x * Aspect, placed.y, 0.0, placed.w);
}
#fragment
uniform vec4 Color;
out vec4 FragColor;
void main() {
    FragColor = vec4(Color.rgb * Color.a, Color.a);
}
