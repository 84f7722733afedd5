// Circle outline. The unit mesh holds 33 loops of the unit circle: loop 0 on
// the circle, the others moved along their normals by uv.x (-15/16 .. 15/16)
// times AliasDistance. Drawn as 1-pixel lines with alpha falling off as |uv.x|
// grows, the loops pile up into one soft band centred on the circle, opaque
// on it. Output is premultiplied so the target's alpha stays correct.
//
// The fall-off reaches zero kSoftEdgePixels from the circle (or at the band's
// end, where the band is narrower than that): an anti-aliased edge needs about
// a pixel and a half, while "AliasDistance" spans more pixels on tall screens.
// Each line costs the software rasteriser far more than its vertices, so the
// loops that could not change a pixel are moved outside the clip volume and
// never reach it: those past the fall-off's end, and loops 1 and 17, which lie
// exactly on the opaque loop 0.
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
// exp(-kFallOff * spread), lowered to reach zero where the band is
// kSoftEdgePixels from the circle (or at its last loop): opaque on the
// circle, fading within a pixel or two.
const float kFallOff = 8.0;
const float kSoftEdgePixels = 1.45;
const float kBandEnd = 1.0;
const vec4 kOutsideClipVolume = vec4(2.0, 2.0, 2.0, 1.0);
void main() {
    float spread = abs(aTexCoord.x);
    float end = min(kSoftEdgePixels / (AliasDistance * ScreenSize.y * 0.5), kBandEnd);
    bool onLoopZero = spread == 0.0 && dot(aNormal, aNormal) > 0.0;
    if (spread >= end || onLoopZero) {
        gl_Position = kOutsideClipVolume;
        vWeight = 0.0;
        return;
    }
    float floorValue = exp(-kFallOff * end);
    vWeight = (exp(-kFallOff * spread) - floorValue) / (1.0 - floorValue);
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
