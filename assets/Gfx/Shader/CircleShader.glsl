// Circle outline. The unit mesh holds 33 loops of the unit circle: loop 0 on
// the circle, the others moved along their normals by uv.x (-15/16 .. 15/16)
// times AliasDistance. Drawn as 1-pixel lines with alpha falling off as |uv.x|
// grows, the loops pile up into one soft band centred on the circle, opaque
// on it. Output is premultiplied so the target's alpha stays correct.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#vertex
uniform float Size;
uniform vec4 Position;
uniform float AliasDistance;
uniform float Aspect;
uniform mat4 Matrix;
in vec3 aPosition;
in vec3 aNormal;
in vec2 aTexCoord;
out float vSpread;
void main() {
    vec3 point = Position.xyz + aPosition * Size + aNormal * (aTexCoord.x * AliasDistance);
    // Matrix acts on the finished point of the drawing space, soft band included.
    vec4 placed = Matrix * vec4(point, 1.0);
    // Flat shapes: z is dropped, so depth never clips them and call order decides.
    gl_Position = vec4(placed.x * Aspect, placed.y, 0.0, placed.w);
    vSpread = aTexCoord.x;
}
#fragment
uniform vec4 Color;
in float vSpread;
out vec4 FragColor;
// About six loops overlap in each pixel of the band on a tall 16:9 screen,
// eleven where the height is the shorter side; this steepness makes their sum
// fall from opaque on the circle to nothing within one to two pixels.
const float kFallOff = 8.0;
void main() {
    float alpha = Color.a * exp(-kFallOff * abs(vSpread));
    FragColor = vec4(Color.rgb * alpha, alpha);
}
