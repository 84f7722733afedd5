// Rectangle outline. The unit mesh holds the unit square 32 times, each copy
// a closed loop of four lines that share their corners, with a layer value in
// its depth (z); the renderer draws the band between the outermost two copies
// (#band_of_loops): per side a trapezoid from inside the band's inner reach
// to outside its outer reach, its ends on the corners' diagonals, so that the
// four sides tile the band without overlap. Each pixel takes its coverage
// from its distance to the nearest side's line, the pixels past a corner from
// the side whose line lies further: the band's corners stay square.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#band_of_loops position.z 0.9375 -0.9375
#bounds box X Y Width Height
#vertex
uniform float X;
uniform float Y;
uniform float Width;
uniform float Height;
uniform float Aspect;
uniform vec2 ScreenSize;
in vec3 aPosition;
// The rectangle in window pixels: its centre and its half width and height.
flat out vec4 vCentreAndHalfSize;
#include Gfx/Shader/LayeredLines

vec2 PixelPoint(vec2 point) { return ToWindow(vec4(point.x * Aspect, point.y, 0.0, 1.0), ScreenSize); }

void main() {
    // Placed exactly as the fill's corners are.
    vec2 corner = PixelPoint(vec2(X + aPosition.x * Width, Y + aPosition.y * Height));
    vec2 centre = PixelPoint(vec2(X + 0.5 * Width, Y + 0.5 * Height));
    // Away from the middle, even for a rectangle without width or height.
    vec2 outward = (aPosition.xy * 2.0 - 1.0) * vec2(Width < 0.0 ? -1.0 : 1.0, Height < 0.0 ? -1.0 : 1.0);
    // The inner corners stop at the rectangle's middle.
    vec2 placed = aPosition.z > 0.0 ? corner + outward * kBandReachPixels
                                    : centre + outward * max(abs(corner - centre) - kBandReachPixels, 0.0);
    gl_Position = FromWindow(placed, ScreenSize);
    vCentreAndHalfSize = vec4(centre, abs(corner - centre));
}
#fragment
flat in vec4 vCentreAndHalfSize;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/LayeredLinesFragment
void main() {
    vec2 beyond = abs(gl_FragCoord.xy - vCentreAndHalfSize.xy) - vCentreAndHalfSize.zw;
    EmitCoverage(BandCoverage(max(beyond.x, beyond.y), kEdgeBand));
}
