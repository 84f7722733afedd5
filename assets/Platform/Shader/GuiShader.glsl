// The GUI's textured, tinted quads: texture draws and text. Positions are
// screen pixels of the current target; ProjectionMatrix maps them to clip space.
#blend SrcAlpha OneMinusSrcAlpha
#cull off
#depth off
#vertex
uniform mat4 ProjectionMatrix;
in vec3 aPosition;
in vec2 aTexCoord;
in vec4 aColor;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
    vTexCoord = aTexCoord;
    vColor = aColor;
    gl_Position = ProjectionMatrix * vec4(aPosition, 1.0);
}
#fragment
uniform sampler2D MainTex;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 FragColor;
void main() {
    FragColor = texture(MainTex, vTexCoord) * vColor;
}
