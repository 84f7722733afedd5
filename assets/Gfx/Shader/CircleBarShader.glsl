// Circle bar: the ring between SizeStart (uv.x = 0) and SizeEnd (uv.x = 1)
// around Position, and the two outlines GFX draws over its edges right after
// it, in one draw (#holds_outlines): the renderer sends those outline draws to
// no GL. Each pixel of the band from inside the nearer rim's reach to outside
// the farther one's is covered once and takes what the fill and the two
// outlines drawn in turn would give it (for a colour within 0 .. 1; above
// that, the colour itself where opaque), from its own distance to the centre,
// so the quads only bound the band and keep few samples. Output is
// premultiplied so the target's alpha stays correct.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#holds_outlines Gfx/Shader/CircleShader Size SizeStart SizeEnd
#bounds circle Position SizeStart SizeEnd
#vertex
uniform float SizeStart;
uniform float SizeEnd;
uniform vec4 Position;
uniform float Aspect;
uniform vec2 ScreenSize;
in vec3 aPosition;
in vec2 aTexCoord;
// The centre in window pixels, and the radii in pixels: (the rim at
// SizeStart, the one at SizeEnd, the fill's nearest, its farthest).
flat out vec2 vCentre;
flat out vec4 vRadii;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/CircleSamples

// How far the band's chords may lie inside its outer reach, in pixels: each
// kept chord costs the rasteriser its triangles' edges, each pixel between
// chord and circle only an empty blend.
const float kRingChordSagittaPixels = 8.0;
// The outline of a circle this small in pixels draws nothing (the circle
// shader finds it flat); such a rim is put this far out of every pixel's reach.
const float kNoCirclePixels = 1e-3;
const float kBeyondEveryPixel = -1e6;

void main() {
    vec2 radii = vec2(SizeStart, SizeEnd) * (ScreenSize.y * 0.5);
    float farthest = max(abs(radii.x), abs(radii.y));
    // Radii of opposite signs place the two edges on opposite sides: the fill then reaches the centre.
    float nearest = SizeStart * SizeEnd > 0.0 ? min(abs(radii.x), abs(radii.y)) : 0.0;
    vec3 stepAndTurn = SampleStepAndTurn(farthest, kRingChordSagittaPixels);
    vec2 direction = SampleDirection(KeptSample(SampleOf(aPosition.xy), stepAndTurn.x));
    bool outer = aTexCoord.x > 0.0;
    // Flat shapes: z is dropped, so depth never clips them and call order decides.
    vec2 centre = ToWindow(vec4(Position.x * Aspect, Position.y, 0.0, 1.0), ScreenSize);
    vec2 point = centre + direction * (outer ? farthest : nearest);
    gl_Position = FromWindow(BandPoint(centre, point, outer, kBandReachPixels, HalfTurnCosine(stepAndTurn.z)), ScreenSize);
    vCentre = centre;
    vec2 rims = abs(radii);
    vRadii = vec4(mix(vec2(kBeyondEveryPixel), rims, step(vec2(kNoCirclePixels), rims)), nearest, farthest);
}
#fragment
flat in vec2 vCentre;
flat in vec4 vRadii;
uniform vec4 Color;
out vec4 FragColor;
#include Gfx/Shader/LayeredLines

void main() {
    float fromCentre = length(gl_FragCoord.xy - vCentre);
    float fill = fromCentre >= vRadii.z && fromCentre < vRadii.w ? 1.0 : 0.0;
    // The fill and the outlines at SizeStart and SizeEnd, each in Color: what
    // shows through all three is the product of what each leaves (its alpha
    // as the colour buffer takes it, at most 1), in any order.
    vec3 coverages = vec3(fill, BandCoverage(fromCentre - vRadii.x, kEdgeBand),
                          BandCoverage(fromCentre - vRadii.y, kEdgeBand));
    vec3 through = 1.0 - min(Color.a * coverages, 1.0);
    float alpha = 1.0 - through.x * through.y * through.z;
    FragColor = vec4(Color.rgb * alpha, alpha);
}
