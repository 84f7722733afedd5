// Disc: the unit circle placed at Position and scaled by Size, filled flat.
// Its edge is hard; the outline drawn over it softens the rim, so both map
// points alike (Matrix on the finished point, then x times Aspect). The rim
// keeps fewer samples than the outline, as its error hides under the
// outline's opaque middle: the renderer draws the polygon of the samples its
// level of detail keeps (chords within 0.4 pixel: an outline is opaque
// within half a pixel of its circle, so a rim 0.2 pixel off shows nowhere),
// in a few large triangles instead of the mesh's fan, and each of its
// corners sits out by half the chords' sagitta (their turn in DetailTurn).
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#opaque_from Color
#circle_detail Size Matrix 0.4
#bounds circle Position Size Matrix
#vertex
uniform float Size;
uniform vec4 Position;
uniform float Aspect;
uniform mat4 Matrix;
uniform vec2 DetailTurn;
in vec3 aPosition;
#include Gfx/Shader/CircleSamples
void main() {
    vec3 direction = aPosition * (1.0 + FillRimLift(DetailTurn.y));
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
