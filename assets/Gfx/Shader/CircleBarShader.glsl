// Circle bar: the ring between SizeStart (uv.x = 0) and SizeEnd (uv.x = 1)
// around Position, filled flat; the outlines drawn after it soften both edges.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#vertex
uniform float SizeStart;
uniform float SizeEnd;
uniform vec4 Position;
uniform float Aspect;
in vec3 aPosition;
in vec2 aTexCoord;
void main() {
    vec3 point = Position.xyz + aPosition * mix(SizeStart, SizeEnd, aTexCoord.x);
    // Flat shapes: z is dropped, so depth never clips them and call order decides.
    gl_Position = vec4(point.x * Aspect, point.y, 0.0, 1.0);
}
#fragment
uniform vec4 Color;
out vec4 FragColor;
void main() {
    FragColor = vec4(Color.rgb * Color.a, Color.a);
}
