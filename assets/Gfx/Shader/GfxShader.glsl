// Immediate-mode fills in the drawing space, each run of vertices in its
// immediate colour (ImmediateColor: a primitive takes the colour its first
// vertex was given), so that the vertices are bare positions. Vertices are
// placed by RotationMatrix and x times Aspect, not by the immediate matrix
// stack. Fills mix windings, so nothing is culled.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#bounds vertices RotationMatrix
#vertex
uniform float Aspect;
uniform mat4 RotationMatrix;
uniform vec4 ImmediateColor;
in vec3 aPosition;
out vec4 vColor;
void main() {
    // Fills that take no matrix never set one, and an unset uniform is all
    // zeros: draw those unrotated.
    mat4 rotation = RotationMatrix[3][3] == 0.0 ? mat4(1.0) : RotationMatrix;
    vec4 placed = rotation * vec4(aPosition, 1.0);
    // Flat shapes: z is dropped, so depth never clips them and call order decides.
    gl_Position = vec4(placed.x * Aspect, placed.y, 0.0, placed.w);
    vColor = ImmediateColor;
}
#fragment
in vec4 vColor;
out vec4 FragColor;
void main() {
    FragColor = vec4(vColor.rgb * vColor.a, vColor.a);
}
