// Circle outline. The unit mesh holds 33 loops of the unit circle: loop 0 on
// the circle, the others with a layer number in uv.x (sixteenths, -15 .. 15).
// The renderer draws it as a band of triangles between the outermost loops
// (#band_of_loops): per kept chord a trapezoid between the radii through its
// ends, from inside the band's inner reach to outside its outer reach, which
// neighbouring chords share exactly, so every pixel of the band is drawn once.
// Each pixel takes its coverage from its own distance to the circle itself,
// not to the chord. Output is premultiplied so the target's alpha stays correct.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#band_of_loops 0.9375 -0.9375
// Chords only bound the band, so they may lie well inside the circle: the
// renderer keeps every DetailStep-th sample (its turn in DetailTurn), for
// chords within 0.7 pixel of the circle.
#circle_detail Size Matrix 0.7
#bounds circle Position Size Matrix
#vertex
uniform float Size;
uniform vec4 Position;
uniform float Aspect;
uniform mat4 Matrix;
uniform vec2 ScreenSize;
uniform vec2 DetailTurn;
in vec3 aPosition;
in vec2 aTexCoord;
// The circle in window pixels: centre, radius.
flat out vec3 vCircle;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/CircleSamples

void main() {
    // Matrix acts on the finished point of the drawing space, Position +
    // direction x Size; z is dropped, so depth never clips flat shapes.
    vec4 placedCentre = Matrix * vec4(Position.xyz, 1.0);
    vec4 placed = placedCentre + (Matrix[0] * aPosition.x + Matrix[1] * aPosition.y) * Size;
    vec2 centre = ToWindow(vec4(placedCentre.x * Aspect, placedCentre.y, 0.0, placedCentre.w), ScreenSize);
    vec2 point = ToWindow(vec4(placed.x * Aspect, placed.y, 0.0, placed.w), ScreenSize);
    // A point behind the eye has no place in window pixels.
    if (min(placed.w, placedCentre.w) <= 0.0) {
        gl_Position = kOutsideClipVolume;
        vCircle = vec3(0.0);
        return;
    }
    gl_Position = FromWindow(BandPoint(centre, point, aTexCoord.x > 0.0, kBandReachPixels, DetailTurn.y), ScreenSize);
    vCircle = vec3(centre, length(point - centre));
}
#fragment
flat in vec3 vCircle;
#include Gfx/Shader/LayeredLines
#include Gfx/Shader/LayeredLinesFragment
void main() { EmitCoverage(BandCoverage(length(gl_FragCoord.xy - vCircle.xy) - vCircle.z, kEdgeBand)); }
