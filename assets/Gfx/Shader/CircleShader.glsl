// Circle outline. The unit mesh holds 33 loops of the unit circle: loop 0 on
// the circle, the others moved along their normals by uv.x (-15/16 .. 15/16)
// times AliasDistance, blended into one soft band by the layered-line
// technique. Loops 1 and 17 lie exactly on the opaque loop 0 and are clipped
// too. Output is premultiplied so the target's alpha stays correct.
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
uniform vec2 ScreenSize;
in vec3 aPosition;
in vec3 aNormal;
in vec2 aTexCoord;
out float vWeight;
#include Gfx/Shader/LayeredLines
void main() {
    float spread = abs(aTexCoord.x);
    bool onLoopZero = spread == 0.0 && dot(aNormal, aNormal) > 0.0;
    vWeight = LayerWeight(spread, AliasDistance, ScreenSize.y);
    if (vWeight < 0.0 || onLoopZero) {
        gl_Position = kOutsideClipVolume;
        vWeight = 0.0;
        return;
    }
    vec3 point = Position.xyz + aPosition * Size + aNormal * (aTexCoord.x * AliasDistance);
    // Matrix acts on the finished point of the drawing space, soft band included.
    vec4 placed = Matrix * vec4(point, 1.0);
    // Flat shapes: z is dropped, so depth never clips them and call order decides.
    gl_Position = vec4(placed.x * Aspect, placed.y, 0.0, placed.w);
}
#fragment
uniform vec4 Color;
in float vWeight;
out vec4 FragColor;
void main() {
    float alpha = Color.a * vWeight;
    FragColor = vec4(Color.rgb * alpha, alpha);
}
