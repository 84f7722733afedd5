// Rotator: a ring of 75 dashes around Position. Each vertex lies on its unit
// direction at the radius SizeStart (u = 0) to SizeEnd (u = 1); v is the
// layer (0 .. 15/16) of the mesh's ever longer and wider copies. Only layer 0,
// the dash itself, is drawn; the others are clipped. Its soft edge lies within
// the dash: each vertex carries its distance in window pixels to the dash's
// four sides (an affine function, so the rasteriser interpolates it exactly),
// and a pixel's coverage ramps from 0 on a side to 1 a pixel inside it (less
// in a dash narrower than two pixels, so that its middle stays opaque). A
// translucent rotator keeps one opacity, as nothing overlaps.
// Matrix acts on the finished point of the drawing space.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#bounds circle Position SizeStart SizeEnd Matrix
#vertex
uniform float SizeStart;
uniform float SizeEnd;
uniform vec4 Position;
uniform float Aspect;
uniform mat4 Matrix;
uniform vec2 ScreenSize;
in vec3 aPosition;
in vec2 aTexCoord;
// The distances to the dash's start and end radii and its two angular ends,
// each over its ramp: 0 on the side, 1 where the dash turns opaque.
out vec4 vInside;
#include Gfx/Shader/LayeredLines
// A dash's angular length: a 150th of a turn, as (sin, cos).
const vec2 kDashTurn = vec2(0.041875654, 0.99912283);
const float kRampPixels = 1.0;

vec2 WindowPoint(vec2 direction, float radius) {
    vec4 placed = Matrix * vec4(Position.xyz + vec3(direction, 0.0) * radius, 1.0);
    return ToWindow(vec4(placed.x * Aspect, placed.y, 0.0, placed.w), ScreenSize);
}

// The distance of `point` from the line through a and b, positive on the side of `inside`.
float InsideDistance(vec2 point, vec2 a, vec2 b, vec2 inside) {
    vec2 normal = LeftNormal(b - a);
    float side = dot(inside - a, normal) < 0.0 ? -1.0 : 1.0;
    return side * dot(point - a, normal);
}

void main() {
    if (aTexCoord.y > 0.0) {
        gl_Position = kOutsideClipVolume;
        vInside = vec4(0.0);
        return;
    }
    // Vertices 4k and 4k + 1 start dash k, 4k + 2 and 4k + 3 end it.
    bool atDashEnd = gl_VertexID % 4 >= 2;
    vec2 turn = atDashEnd ? vec2(-kDashTurn.x, kDashTurn.y) : kDashTurn;
    // Angles grow from +y towards +x, clockwise.
    vec2 other = vec2(turn.y * aPosition.x + turn.x * aPosition.y, turn.y * aPosition.y - turn.x * aPosition.x);
    vec2 startDirection = atDashEnd ? other : aPosition.xy, endDirection = atDashEnd ? aPosition.xy : other;
    vec2 startInner = WindowPoint(startDirection, SizeStart), startOuter = WindowPoint(startDirection, SizeEnd);
    vec2 endInner = WindowPoint(endDirection, SizeStart), endOuter = WindowPoint(endDirection, SizeEnd);
    vec2 middle = 0.25 * (startInner + startOuter + endInner + endOuter);
    vec2 self = WindowPoint(aPosition.xy, mix(SizeStart, SizeEnd, aTexCoord.x));
    vec4 inside = vec4(InsideDistance(self, startInner, endInner, middle), InsideDistance(self, startOuter, endOuter, middle),
                       InsideDistance(self, startInner, startOuter, middle), InsideDistance(self, endInner, endOuter, middle));
    // The ramp across the dash and along it: up to half its width and length.
    vec2 extent = vec2(distance(startInner, startOuter), distance(startInner, endInner));
    vec2 ramp = clamp(0.5 * extent, vec2(1e-3), vec2(kRampPixels));
    vInside = inside / ramp.xxyy;
    vec4 placed = Matrix * vec4(Position.xyz + aPosition * mix(SizeStart, SizeEnd, aTexCoord.x), 1.0);
    // Flat shapes: z is dropped, so depth never clips them and call order decides.
    gl_Position = vec4(placed.x * Aspect, placed.y, 0.0, placed.w);
}
#fragment
uniform vec4 Color;
in vec4 vInside;
out vec4 FragColor;
void main() {
    vec4 ramps = clamp(vInside, 0.0, 1.0);
    float alpha = Color.a * ramps.x * ramps.y * ramps.z * ramps.w;
    FragColor = vec4(Color.rgb * alpha, alpha);
}
