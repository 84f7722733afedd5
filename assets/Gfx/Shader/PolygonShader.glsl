// A caller's mesh in the drawing space: RotationMatrix on each vertex, then x
// times Aspect. Coloured in Color times the vertex colour (white when the mesh
// has none); triangles of either winding are drawn.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#vertex
uniform float Aspect;
uniform mat4 RotationMatrix;
in vec3 aPosition;
in vec4 aColor;
out vec4 vColor;
void main() {
    vec4 placed = RotationMatrix * vec4(aPosition, 1.0);
    // Flat shapes: z is dropped, so depth never clips them and call order decides.
    gl_Position = vec4(placed.x * Aspect, placed.y, 0.0, placed.w);
    vColor = aColor;
}
#fragment
uniform vec4 Color;
in vec4 vColor;
out vec4 FragColor;
void main() {
    vec4 color = Color * vColor;
    FragColor = vec4(color.rgb * color.a, color.a);
}
