// The intro's sun: a burst of rays around "Center", mapped like the drawing
// space (x scaled by the screen's height / width) so the rays keep their
// angles on any screen. Rays tint what lies under them towards a pale rose,
// fading towards their tips, as a multiply would: the white background takes
// the tint and the dark strip below it stays dark. The background is flat,
// so its colour comes as "Under" and the rays are written without blending,
// which would read every pixel back; below "UncoveredTop" (window pixels from
// the bottom) lies the uncovered strip, the frame's black, which no tint
// changes. "Spin" turns the burst and "Glow" scales its strength.
// What a ray does at full strength is worked out once a vertex, so a pixel
// only fades it: each ray takes "Color" times the colour of its last vertex
// (the mesh's are all white).
#blend off
#cull off
#depth off
#alpha_from Color
#vertex
in vec3 aPosition;
in vec4 aColor;
uniform vec4 Center;
uniform float Spin;
uniform vec2 ScreenSize;
uniform vec4 Color;
uniform float Glow;
const vec3 kRose = vec3(1.0, 0.80, 0.80);
const float kCentreOpacity = 0.35;
const float kRayLength = 1.5;
const float kFadeStart = 0.05;  // of the ray's length, where it starts to fade
// Where the fade runs, 0 to 1 between its start and the tip; linear along the
// ray, so it is interpolated exactly.
out float vFadeRamp;
// The tint at full strength, less 1: what a ray adds per unit of the colour under it.
flat out vec3 vTint;
void main() {
    float c = cos(Spin);
    float s = sin(Spin);
    vec2 p = vec2(c * aPosition.x + s * aPosition.y, -s * aPosition.x + c * aPosition.y);
    vec2 world = Center.xy + p;
    gl_Position = vec4(world.x * (ScreenSize.y / ScreenSize.x), world.y, 0.0, 1.0);
    vec4 ray = Color * aColor;
    vTint = (ray.rgb * kRose - 1.0) * (ray.a * kCentreOpacity * clamp(Glow, 0.0, 1.0));
    vFadeRamp = (length(aPosition.xy) / kRayLength - kFadeStart) / (1.0 - kFadeStart);
}
#fragment
in float vFadeRamp;
flat in vec3 vTint;
uniform vec4 Under;
uniform float UncoveredTop;
out vec4 FragColor;
void main() {
    // 1 - smoothstep, with the ramp already scaled.
    float t = clamp(vFadeRamp, 0.0, 1.0);
    float fade = 1.0 - t * t * (3.0 - 2.0 * t);
    vec3 under = gl_FragCoord.y > UncoveredTop ? Under.rgb : vec3(0.0);
    FragColor = vec4(under + under * vTint * fade, 1.0);
}
