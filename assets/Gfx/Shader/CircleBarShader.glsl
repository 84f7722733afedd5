// Circle bar: the ring between SizeStart (uv.x = 0) and SizeEnd (uv.x = 1)
// around Position, filled flat; the outlines drawn after it soften both edges.
// Its edges keep fewer samples than the outlines, as their error hides under
// the outlines' opaque middles: each vertex moves back to the last kept
// sample, leaving the dropped quads empty.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#opaque_from Color
#bounds circle Position SizeStart SizeEnd
#vertex
uniform float SizeStart;
uniform float SizeEnd;
uniform vec4 Position;
uniform float Aspect;
uniform vec2 ScreenSize;
in vec3 aPosition;
in vec2 aTexCoord;
#include Gfx/Shader/CircleSamples
void main() {
    float radiusPixels = RadiusPixels(max(abs(SizeStart), abs(SizeEnd)), mat4(1.0), ScreenSize.y);
    vec3 direction = vec3(FillRimPoint(SampleOf(aPosition.xy), radiusPixels), 0.0);
    vec3 point = Position.xyz + direction * mix(SizeStart, SizeEnd, aTexCoord.x);
    // Flat shapes: z is dropped, so depth never clips them and call order decides.
    gl_Position = vec4(point.x * Aspect, point.y, 0.0, 1.0);
}
#fragment
uniform vec4 Color;
out vec4 FragColor;
void main() {
    FragColor = vec4(Color.rgb * Color.a, Color.a);
}
