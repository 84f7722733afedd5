/*
 * Makes one offscreen target with direct GL calls, clears its colour, and deletes what it made
 * again when GL finds the framebuffer incomplete.
 */
#include "platform/render/RenderTarget.h"

#include "platform/render/GpuCommands.h"

namespace Platform {

bool CreateFramebuffer(int width, int height, FramebufferObjects& out, std::string& error) {
    out.colorTexture = Gpu::Create(Gpu::ObjectKind::Texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, out.colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter reads mipmaps, and only level 0 is given here, so without a
    // plain filter the texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    out.depthBuffer = Gpu::Create(Gpu::ObjectKind::Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, out.depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);

    out.framebuffer = Gpu::Create(Gpu::ObjectKind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, out.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, out.colorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, out.depthBuffer);
    // Read while the framebuffer is still bound; the answer is kept because the unbinding below
    // comes before the failure branch.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        const float transparent[4] = {0, 0, 0, 0};
        // Clears colour attachment 0 directly and leaves GL's own clear colour as it was; the
        // depth buffer is not cleared here.
        glClearBufferfv(GL_COLOR, 0, transparent);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // The binds above went to GL directly, so what the state cache believes is bound no longer
    // holds. This runs on success and failure alike.
    Gpu::InvalidateStateCache();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "a " + std::to_string(width) + "x" + std::to_string(height) + " framebuffer is incomplete (GL status " +
                std::to_string(status) + ")";
        Gpu::Delete(Gpu::ObjectKind::Framebuffer, out.framebuffer);
        Gpu::Delete(Gpu::ObjectKind::Renderbuffer, out.depthBuffer);
        Gpu::Delete(Gpu::ObjectKind::Texture, out.colorTexture);
        return false;
    }
    return true;
}

}  // namespace Platform
