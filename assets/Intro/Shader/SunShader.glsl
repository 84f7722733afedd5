// The intro's sun: a burst of rays around "Center", mapped like the drawing
// space (x scaled by the screen's height / width) so the rays keep their
// angles on any screen. Rays tint what lies under them towards a pale rose,
// fading towards their tips, as a multiply would: the white background takes
// the tint and the dark strip below it stays dark. The background is flat,
// so its colour comes as "Under" and the rays are written without blending,
// which would read every pixel back; below "UncoveredTop" (window pixels from
// the bottom) lies the uncovered strip, the frame's black, which no tint
// changes. "Spin" turns the burst and "Glow" scales its strength.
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
out vec4 vColor;
out float vDistance;
void main() {
    float c = cos(Spin);
    float s = sin(Spin);
    vec2 p = vec2(c * aPosition.x + s * aPosition.y, -s * aPosition.x + c * aPosition.y);
    vec2 world = Center.xy + p;
    gl_Position = vec4(world.x * (ScreenSize.y / ScreenSize.x), world.y, 0.0, 1.0);
    vColor = aColor;
    vDistance = length(aPosition.xy) / 1.5;
}
#fragment
in vec4 vColor;
in float vDistance;
uniform vec4 Color;
uniform float Glow;
uniform vec4 Under;
uniform float UncoveredTop;
out vec4 FragColor;
const vec3 kRose = vec3(1.0, 0.80, 0.80);
const float kCentreOpacity = 0.35;
void main() {
    float fade = kCentreOpacity * (1.0 - smoothstep(0.05, 1.0, vDistance));
    vec4 ray = Color * vColor;
    float strength = ray.a * fade * clamp(Glow, 0.0, 1.0);
    vec3 under = gl_FragCoord.y > UncoveredTop ? Under.rgb : vec3(0.0);
    FragColor = vec4(under * mix(vec3(1.0), ray.rgb * kRose, strength), 1.0);
}
