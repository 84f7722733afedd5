// A texture seen through a mask, for UI.DrawTextureWithMask. The quad's
// positions span -1..1 across the screen in GUI orientation (y down, the top
// edge near -1); "Matrix" places them and the y flip turns them upright, so
// the quad covers its canvas rectangle with v = 1 along its top edge.
// "SourceTexture" and "MaskTexture" are sampled at the same texture
// coordinate: the output is the source's colour (alpha included, written
// premultiplied) multiplied by the mask's alpha, so the picture shows where
// the mask is opaque and is transparent where the mask is.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#vertex
uniform mat4 Matrix;
in vec3 aPosition;
in vec2 aTexCoord;
out vec2 vTexCoord;
void main() {
    vTexCoord = aTexCoord;
    vec4 placed = Matrix * vec4(aPosition, 1.0);
    gl_Position = vec4(placed.x, -placed.y, placed.z, placed.w);
}
#fragment
uniform sampler2D SourceTexture;
uniform sampler2D MaskTexture;
in vec2 vTexCoord;
out vec4 FragColor;
void main() {
    vec4 source = texture(SourceTexture, vTexCoord);
    float mask = texture(MaskTexture, vTexCoord).a;
    FragColor = vec4(source.rgb * source.a, source.a) * mask;
}
