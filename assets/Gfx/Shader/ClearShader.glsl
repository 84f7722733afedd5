// Clear quad: its corners are the corners of the target's normalised frame
// (no Aspect), and it writes Color as it is, alpha included.
#blend off
#cull off
#depth off
#vertex
uniform mat4 Matrix;
in vec3 aPosition;
void main() {
    gl_Position = Matrix * vec4(aPosition, 1.0);
}
#fragment
uniform vec4 Color;
out vec4 FragColor;
void main() {
    FragColor = Color;
}
