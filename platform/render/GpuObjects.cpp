// The GL side of the handles' objects: uploading texels and sampling,
// freeing a mesh's buffers and a render target's framebuffer. The handles'
// code keeps their CPU data and asks for these.
#include "platform/render/GpuObjects.h"

#include <algorithm>
#include <iterator>

#include "platform/render/GpuCommands.h"

namespace Platform {

namespace {
constexpr uint32_t kAlphaShift = 24;  // texels are bytes R,G,B,A: alpha is the high byte
constexpr uint32_t kOpaqueAlpha = 0xFFu;
}  // namespace

void Texture::Impl::MeasureCoverage() {
    // Without exactly one texel per pixel the row walk below would read the wrong places, so such
    // a texture keeps unknown coverage and an empty box.
    coverageKnown = !texels.empty() && texels.size() == static_cast<std::size_t>(width) * height;
    opaque = false;
    visible = {};
    if (!coverageKnown) return;
    const auto seen = [](uint32_t texel) { return texel >> kAlphaShift != 0; };
    opaque =
        std::all_of(texels.begin(), texels.end(), [](uint32_t texel) { return texel >> kAlphaShift == kOpaqueAlpha; });
    // Starts inside out, so that the first row with a visible texel sets every side. In a 4 by 4
    // texture visible only at columns 1 and 2 of row 2, it goes from left 4, bottom 4, right 0,
    // top 0 to 1, 2, 3, 3.
    TexelBox box{width, height, 0, 0};
    for (int row = 0; row < height; ++row) {
        const uint32_t* first = texels.data() + static_cast<std::size_t>(row) * width;
        const uint32_t* end = first + width;
        const uint32_t* left = std::find_if(first, end, seen);
        if (left == end) continue;
        // Searches back from the row's end; base() lies one past the texel found, which gives the
        // exclusive right edge. It cannot fail, as `left` itself is visible.
        const uint32_t* right =
            std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(left), seen).base();
        box.left = std::min(box.left, static_cast<int>(left - first));
        box.right = std::max(box.right, static_cast<int>(right - first));
        box.bottom = std::min(box.bottom, row);
        box.top = row + 1;
    }
    // With every texel transparent the box is still inside out, so `visible` stays all zeros while
    // `coverageKnown` is true.
    if (!box.Empty()) visible = box;
}

void Texture::Impl::Upload() {
    MeasureCoverage();
    if (!Render::Initialized()) return;
    // Draws still waiting read the texels they were made with.
    Gpu::FlushPendingDraws();
    // Also true for a name from an older generation, which is replaced, not reused. The generation
    // must be stored before ApplySampling, which returns early for a texture that is not alive.
    if (!Alive()) {
        id = Gpu::Create(Gpu::ObjectKind::Texture);
        generation = Render::Generation();
    }
    // These direct calls bypass the state cache; ApplySampling invalidates it at its end, for this
    // binding too.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    ApplySampling();
}

void Texture::Impl::ApplySampling() {
    if (!Alive()) return;
    const GLint filterMode = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrapMode = wrap == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, so without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filterMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filterMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    Gpu::InvalidateStateCache();
}

void Texture::Impl::Release() {
    // A name from an older generation is just dropped: in the present context the same number may
    // belong to another object.
    if (Alive()) Gpu::Delete(Gpu::ObjectKind::Texture, id);
    id = 0;
}

void Mesh::Impl::ReleaseGpu() {
    if (IsCurrentGeneration(generation)) {
        Gpu::Delete(Gpu::ObjectKind::VertexArray, vertexArray);
        Gpu::Delete(Gpu::ObjectKind::Buffer, vertexBuffer);
        Gpu::Delete(Gpu::ObjectKind::Buffer, indexBuffer);
        for (SpreadSubset& subset : spreadSubsets) {
            Gpu::Delete(Gpu::ObjectKind::VertexArray, subset.vertexArray);
            Gpu::Delete(Gpu::ObjectKind::Buffer, subset.indexBuffer);
        }
    }
    // Runs for stale names too, and marks the mesh for upload, so a later draw can fill new
    // buffers from the packed data, which is kept.
    ForgetGpuObjects();
}

void RenderTexture::Impl::Release() {
    if (Alive()) {
        // The framebuffer goes before the depth buffer and colour texture it draws into.
        Gpu::Delete(Gpu::ObjectKind::Framebuffer, framebuffer);
        Gpu::Delete(Gpu::ObjectKind::Renderbuffer, depthBuffer);
        color.Destroy();
    }
    framebuffer = depthBuffer = 0;
    released = true;
}

}  // namespace Platform
