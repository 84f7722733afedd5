#pragma once
// Shader files: both stages of a program and the render state it wants, in
// one text file under assets ("Gfx/Shader/CircleShader" is
// assets/Gfx/Shader/CircleShader.glsl):
//
//   // comments and blank lines anywhere before #vertex
//   #blend SrcAlpha OneMinusSrcAlpha   source and destination factor, or "#blend off"
//   #cull off|back|front
//   #depth off|less|lequal             off: no depth test and no depth writes
//   #alpha_from Color                  optional: the output is scaled by the alpha of
//                                      colour property Color, so draws while it is 0 are skipped
//   #opaque_from Color                 optional: while the alpha of colour property Color
//                                      is 1 every pixel's output is opaque (alpha 1), so
//                                      the draws go without blending, which gives the same
//                                      pixels for One/OneMinusSrcAlpha and SrcAlpha/OneMinusSrcAlpha
//   #spread_within -0.125 0.125        optional: primitives whose vertices' uv.x all lie
//                                      outside the range draw nothing, so the renderer
//                                      does not submit them
//   #band_of_loops 0.9375 -0.9375      optional, for layered meshes (circle loops): the
//                                      spreads of the two loops between which the shader
//                                      draws the outline's band; the renderer draws
//                                      triangles between them instead of the lines
//   #circle_detail Size Matrix 0.35    optional, for line lists of unit-circle loops
//                                      (255 segments each, segment k from sample k): a
//                                      circle of radius property Size under matrix
//                                      property Matrix (optional: unscaled without one)
//                                      needs only every step-th segment
//                                      for chords within 0.35 pixel of it; the renderer
//                                      submits those and sets uniform DetailStep
//   #holds_outlines Gfx/Shader/CircleShader Size SizeStart SizeEnd
//                                      optional: each draw also draws the outlines that
//                                      shader would draw with its Size at each of the
//                                      radius properties, and every other property
//                                      alike; those draws, when they follow at once,
//                                      reach no GL
//   #bounds circle Position Size Matrix optional: where its draws can put pixels, so
//                                      that draws of other shaders elsewhere may go
//                                      first: circle CENTRE RADIUS... [MATRIX], box X Y
//                                      WIDTH HEIGHT [CORNER], segment START END or
//                                      vertices [MATRIX] (immediate geometry placed
//                                      in the drawing space, moved by MATRIX)
//   #vertex
//   ...GLSL without #version...
//   #fragment
//   ...GLSL without #version...
//   #include Gfx/Shader/LayeredLines   inside a stage: the GLSL of
//                                      assets/Gfx/Shader/LayeredLines.glslinc, so
//                                      shapes share one technique instead of copies
//
// Each directive may be given once; each include once per stage. No #define:
// a macro could multiply what the compiler gets.
//
// Blend factors: Zero One SrcAlpha OneMinusSrcAlpha DstAlpha OneMinusDstAlpha
// SrcColor OneMinusSrcColor DstColor OneMinusDstColor. Unset state is blend
// off, cull off, depth off. The loader adds the #version line (and default
// precision for GLES) and a #line, so compiler messages give file line numbers.
// Vertex inputs: aPosition (vec3), aNormal (vec3), aTexCoord (vec2), aColor
// (vec4); the fragment stage writes `out vec4 FragColor;`.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/RenderState.h"

namespace Platform {

// The properties from which a shader's circle takes its level of detail
// (#circle_detail); empty names when not declared.
struct CircleDetailNames {
    std::string radius;
    std::string matrix;
    float sagittaPixels = 0;
};

// Where a draw of the shader can put pixels (#bounds), from its material's
// properties: `kind` "circle" (a centre, then radii and a matrix), "box" (x,
// y, width, height, and a rounded box's corner radius when width and height
// are those between its corners' centres), "segment" (two ends) or "vertices"
// (an immediate draw's own positions, and a matrix that moves them); empty when not declared.
struct BoundsNames {
    std::string kind;
    std::vector<std::string> properties;
};

// The two loops of a layered mesh that bound a shader's band (#band_of_loops):
// their spreads, read from `channel`, the outer one first.
struct BandLoops {
    bool declared = false;
    float outer = 0;
    float inner = 0;
    SpreadChannel channel = SpreadChannel::UvX;
};
inline bool operator==(const BandLoops& a, const BandLoops& b) {
    return a.declared == b.declared && a.outer == b.outer && a.inner == b.inner && a.channel == b.channel;
}

// The outline draws that a shader's draws already hold (#holds_outlines):
// the outline shader's path, its size property, and the properties of this
// shader that give each held outline's size; an empty path when not declared.
struct HeldOutlinesNames {
    std::string shaderPath;
    std::string size;
    std::vector<std::string> radii;
};

struct ShaderFile {
    RenderState state;
    std::string alphaFrom;   // "" when not declared
    std::string opaqueFrom;  // "" when not declared
    SpreadRange spreadWithin;
    BandLoops bandOfLoops;
    CircleDetailNames circleDetail;
    HeldOutlinesNames heldOutlines;
    BoundsNames bounds;
    std::string vertexSource;
    std::string fragmentSource;
    int vertexFirstLine = 0;  // file line number of the stage's first line
    int fragmentFirstLine = 0;
};

// Gives the text of the include file for a resource path, or nothing with
// `error` set to why not; a file of more than `maxBytes` (what the shader's
// source may still grow by) is refused before it is read.
using ShaderIncludeReader = std::function<std::optional<std::string>(const std::string& resourcePath,
                                                                     std::size_t maxBytes, std::string& error)>;

// Bounds on what a shader file expands to: the shipped shaders are under half
// the source cap and use at most five includes. Within them the GL's compiler
// takes a few seconds and a few hundred MB at most (docs/hardening.md); no
// macros are allowed and inlined calls are bounded too (GlslBounds.h).
constexpr std::size_t kMaxShaderSourceBytes = 64u << 10;  // both stages, includes expanded
constexpr int kMaxShaderIncludes = 16;
// A shader file is its stages and a few header lines.
constexpr std::size_t kMaxShaderFileBytes = 1u << 20;

// `fileName` names the file in errors ("FILE:LINE: what is wrong"). Without a
// reader, an #include line is an error. A file past a bound above is an error
// at the line that crossed it.
std::optional<ShaderFile> ParseShaderFile(const std::string& text, const std::string& fileName, std::string& error,
                                          const ShaderIncludeReader& readInclude = {});

// The stage's source as the compiler gets it: version header, #line, body.
std::string CompilableSource(const std::string& body, int firstLine);

}  // namespace Platform
