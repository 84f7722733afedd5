// Rotator: a ring of 75 dashes around Position. Each vertex lies on its unit
// direction at the radius SizeStart (u = 0) to SizeEnd (u = 1), continued
// beyond for the wider layers; v is the layer (0 .. 15/16). Layer 0 is the
// dash itself, opaque; each further layer is a slightly longer and wider copy
// weighted by the layered-line technique, so that the copies pile up into a
// soft edge, and those that cannot change a pixel are clipped. Matrix acts on
// the finished point of the drawing space. Output is premultiplied.
#blend One OneMinusSrcAlpha
#cull off
#depth off
#alpha_from Color
#vertex
uniform float SizeStart;
uniform float SizeEnd;
uniform vec4 Position;
uniform float AliasDistance;
uniform float Aspect;
uniform mat4 Matrix;
uniform vec2 ScreenSize;
in vec3 aPosition;
in vec2 aTexCoord;
out float vWeight;
#include Gfx/Shader/LayeredLines
void main() {
    vWeight = LayerWeight(aTexCoord.y, AliasDistance, ScreenSize.y);
    if (vWeight < 0.0) {
        gl_Position = kOutsideClipVolume;
        vWeight = 0.0;
        return;
    }
    float radius = SizeStart + aTexCoord.x * (SizeEnd - SizeStart);
    vec4 placed = Matrix * vec4(Position.xyz + aPosition * radius, 1.0);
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
