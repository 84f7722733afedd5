#pragma once
// The GL objects of an offscreen target: a framebuffer with an RGBA8 colour
// texture and a depth buffer. The screen and every RenderTexture use one.
#include <string>

#include "platform/render/GL.h"

namespace Platform {

struct FramebufferObjects {
    GLuint framebuffer = 0;
    GLuint colorTexture = 0;
    GLuint depthBuffer = 0;
};

// Colour texels start transparent black. Gives false with the reason in `error`.
bool CreateFramebuffer(int width, int height, FramebufferObjects& out, std::string& error);

}  // namespace Platform
