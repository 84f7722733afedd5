// The GUI's quads in the plain white texture: the tint alone, without the
// texture fetch that the white texel would multiply by 1. Blends as the GUI
// shader does, so the pixels are the same.
#blend SrcAlpha OneMinusSrcAlpha
#cull off
#depth off
#vertex
uniform mat4 ProjectionMatrix;
in vec3 aPosition;
in vec4 aColor;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = ProjectionMatrix * vec4(aPosition, 1.0);
}
#fragment
in vec4 vColor;
out vec4 FragColor;
void main() {
    FragColor = vColor;
}
