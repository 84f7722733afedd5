// The GUI's quads in the plain white texture under an opaque tint: the flat
// fill without blending, whose result would be the tint itself. Unblended,
// opaque quads let the software rasteriser drop whatever they cover (the
// clear under a full-screen background) instead of blending over it.
#blend off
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
