// Disc: a fan of the unit circle placed at Position and scaled by Size, filled
// flat. Its edge is hard; the outline drawn over it softens the rim, so both
// map points alike (Matrix on the finished point, then x times Aspect).
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#vertex
uniform float Size;
uniform vec4 Position;
uniform float Aspect;
uniform mat4 Matrix;
in vec3 aPosition;
void main() {
    vec4 placed = Matrix * vec4(Position.xyz + aPosition * Size, 1.0);
    // Flat shapes: z is dropped, so depth never clips them and call order decides.
    gl_Position = vec4(placed.x * Aspect, placed.y, 0.0, placed.w);
}
#fragment
uniform vec4 Color;
out vec4 FragColor;
void main() {
    FragColor = vec4(Color.rgb * Color.a, Color.a);
}
