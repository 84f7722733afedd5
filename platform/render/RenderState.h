#pragma once
// The fixed-function state a shader file asks for: blending, culling, depth.
#include "platform/render/GL.h"

namespace Platform {

enum class CullMode { Off, Back, Front };
enum class DepthMode { Off, Less, LessEqual };

struct RenderState {
    bool blend = false;
    GLenum sourceFactor = GL_ONE;
    GLenum destinationFactor = GL_ZERO;
    CullMode cull = CullMode::Off;
    DepthMode depth = DepthMode::Off;
};

// The vertex value that holds a layered-line spread: uv.x unless a mesh keeps
// it in its normals' z or its positions' y or z.
enum class SpreadChannel { UvX, NormalZ, PositionY, PositionZ };

// The spread values for which a shader can draw anything; primitives with
// every vertex outside are left out of its draws.
struct SpreadRange {
    bool limited = false;
    float min = 0;
    float max = 0;
    SpreadChannel channel = SpreadChannel::UvX;
    bool Holds(float spread) const { return !limited || (spread >= min && spread <= max); }
};
inline bool operator==(const SpreadRange& a, const SpreadRange& b) {
    return a.limited == b.limited && a.min == b.min && a.max == b.max && a.channel == b.channel;
}

inline bool operator==(const RenderState& a, const RenderState& b) {
    return a.blend == b.blend && a.sourceFactor == b.sourceFactor && a.destinationFactor == b.destinationFactor &&
           a.cull == b.cull && a.depth == b.depth;
}
inline bool operator!=(const RenderState& a, const RenderState& b) { return !(a == b); }

}  // namespace Platform
