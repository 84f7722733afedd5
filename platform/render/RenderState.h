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

inline bool operator==(const RenderState& a, const RenderState& b) {
    return a.blend == b.blend && a.sourceFactor == b.sourceFactor && a.destinationFactor == b.destinationFactor &&
           a.cull == b.cull && a.depth == b.depth;
}
inline bool operator!=(const RenderState& a, const RenderState& b) { return !(a == b); }

}  // namespace Platform
