// Circle slice arcs: the circle outline's 33 loops (see CircleShader), of
// which only the part from SliceStart to SliceEnd (turns from +y towards +x)
// is drawn. The slice covers the turns between the smaller and the larger of
// the two, wherever they lie, as the slice fill does when it sweeps forwards
// or backwards: -0.1 to 0.1 and 0.1 to -0.1 both cross +y; a slice of a turn
// or more is the whole circle; equal angles draw nothing. uv.y is the turn at
// which a segment starts: segments outside the slice are clipped, and those
// that cross one of its ends are cut there, so that the arcs end exactly on
// the slice's sides.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#vertex
uniform float Size;
uniform float SliceStart;
uniform float SliceEnd;
uniform vec4 Position;
uniform float AliasDistance;
uniform float Aspect;
uniform vec2 ScreenSize;
in vec3 aPosition;
in vec3 aNormal;
in vec2 aTexCoord;
out float vWeight;
#include Gfx/Shader/LayeredLines
const float kSegmentTurns = 1.0 / 255.0;
const float kTurn = 6.2831855;

// Where this vertex lies, in turns past the slice's first angle, or a negative
// value when its segment has no part in the slice. A segment's vertices come
// in order: start (even number), then end.
float TurnsIntoSlice(float first, float span) {
    float start = fract(aTexCoord.y - first);
    // A segment that begins just before the first angle reaches into the slice
    // from below; it is cut at whichever end it covers more of.
    float coveredFromStart = min(start + kSegmentTurns, span) - start;
    float coveredFromBelow = min(start - 1.0 + kSegmentTurns, span);
    if (coveredFromBelow > coveredFromStart) start -= 1.0;
    float from = max(start, 0.0), to = min(start + kSegmentTurns, span);
    if (to <= from) return -1.0;
    float own = (gl_VertexID % 2) == 0 ? start : start + kSegmentTurns;
    return clamp(own, from, to);
}

void main() {
    float spread = abs(aTexCoord.x);
    bool onLoopZero = spread == 0.0 && dot(aNormal, aNormal) > 0.0;
    vWeight = LayerWeight(spread, AliasDistance, ScreenSize.y);
    float first = min(SliceStart, SliceEnd), span = abs(SliceEnd - SliceStart);
    vec3 direction = aPosition;
    bool outside = false;
    if (span < 1.0) {
        float turns = TurnsIntoSlice(first, span);
        outside = turns < 0.0;
        float angle = (first + turns) * kTurn;
        direction = vec3(sin(angle), cos(angle), 0.0);
    }
    if (vWeight < 0.0 || onLoopZero || outside) {
        gl_Position = kOutsideClipVolume;
        vWeight = 0.0;
        return;
    }
    // Every loop but loop 0 moves along the outward direction.
    vec3 normal = dot(aNormal, aNormal) > 0.0 ? direction : vec3(0.0);
    vec3 point = Position.xyz + direction * Size + normal * (aTexCoord.x * AliasDistance);
    // Flat shapes: z is dropped, so depth never clips them and call order decides.
    gl_Position = vec4(point.x * Aspect, point.y, 0.0, 1.0);
}
#fragment
uniform vec4 Color;
in float vWeight;
out vec4 FragColor;
void main() {
    float alpha = Color.a * vWeight;
    FragColor = vec4(Color.rgb * alpha, alpha);
}
