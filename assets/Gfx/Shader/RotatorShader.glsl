// Rotator: a ring of 75 dashes around Position. Each vertex lies on its unit
// direction at the radius SizeStart (u = 0) to SizeEnd (u = 1), continued
// beyond for the wider layers; v is the layer (0 .. 15/16). Layer 0 is the
// dash itself; each further layer is a slightly longer and wider copy that
// holds all the layers below it. The soft edge's profile is the layered-line
// technique's weight of each layer (layers that cannot change a pixel are
// clipped), and each layer's alpha is chosen so that the layers piled up over
// a pixel compose to exactly Color's alpha times that profile: a translucent
// rotator keeps one opacity, and layer 0 is opaque in an opaque colour.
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
uniform float AliasDistance;
uniform float Aspect;
uniform mat4 Matrix;
uniform vec2 ScreenSize;
in vec3 aPosition;
in vec2 aTexCoord;
// The profile where this layer is the innermost one over a pixel, and where
// the next layer is.
out vec2 vProfile;
#include Gfx/Shader/LayeredLines
const float kLayerStep = 0.0625;
void main() {
    float weight = LayerWeight(aTexCoord.y, AliasDistance, ScreenSize.y);
    if (weight < 0.0) {
        gl_Position = kOutsideClipVolume;
        vProfile = vec2(0.0);
        return;
    }
    vProfile = vec2(weight, max(LayerWeight(aTexCoord.y + kLayerStep, AliasDistance, ScreenSize.y), 0.0));
    float radius = SizeStart + aTexCoord.x * (SizeEnd - SizeStart);
    vec4 placed = Matrix * vec4(Position.xyz + aPosition * radius, 1.0);
    // Flat shapes: z is dropped, so depth never clips them and call order decides.
    gl_Position = vec4(placed.x * Aspect, placed.y, 0.0, placed.w);
}
#fragment
uniform vec4 Color;
in vec2 vProfile;
out vec4 FragColor;
void main() {
    // Over the layers outside it this one's alpha makes the pile Color.a * profile.
    float alpha = 1.0 - (1.0 - Color.a * vProfile.x) / (1.0 - Color.a * vProfile.y);
    FragColor = vec4(Color.rgb * alpha, alpha);
}
