#include "platform/core/Graphics.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/render/GpuObjects.h"
#include "platform/render/Pipeline.h"
#include "platform/render/RenderTarget.h"

namespace Platform {

void Graphics::DrawMeshNow(const Mesh& mesh, const Mat4& model) { Pipeline::DrawMesh(mesh.impl().get(), model); }

// Immediate mode -----------------------------------------------------------

namespace {

struct ImmediateBatch {
    bool open = false;
    Immediate::Primitive primitive = Immediate::Primitive::Quads;
    Vec2 uv;
    ColorF color{1, 1, 1, 1};
    std::vector<GpuVertex> vertices;  // kept between batches so steady drawing does not allocate
};

// What the module holds: the immediate batch being built and the number that
// names the next render target.
struct State {
    ImmediateBatch immediate;
    int nextRenderTextureId = 1;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

void Immediate::PushMatrix() { Pipeline::PushMatrices(); }

void Immediate::PopMatrix() { Pipeline::PopMatrices(); }

void Immediate::LoadIdentity() { Pipeline::ModelView() = Mat4::Identity(); }

void Immediate::LoadOrtho() {
    Pipeline::ModelView() = Mat4::Identity();
    Pipeline::Projection() = Mat4::Ortho(0, 1, 0, 1, -1, 1);
}

void Immediate::Begin(Primitive primitive) {
    ImmediateBatch& batch = Current().immediate;
    if (batch.open) Log::Error("Immediate::Begin: the previous Begin has no End; its vertices are dropped");
    batch.open = true;
    batch.primitive = primitive;
    batch.vertices.clear();
}

void Immediate::TexCoord(float u, float v) { Current().immediate.uv = {u, v}; }

void Immediate::Color(const ColorF& color) { Current().immediate.color = color; }

void Immediate::Vertex(float x, float y, float z) {
    ImmediateBatch& batch = Current().immediate;
    if (!batch.open) {
        Log::Error("Immediate::Vertex: called outside Begin/End; the vertex is dropped");
        return;
    }
    batch.vertices.push_back(GpuVertex{{x, y, z}, {}, batch.uv, batch.color});
}

void Immediate::End() {
    ImmediateBatch& batch = Current().immediate;
    if (!batch.open) {
        Log::Error("Immediate::End: called without Begin");
        return;
    }
    batch.open = false;
    Pipeline::DrawImmediate(batch.primitive, batch.vertices.data(), static_cast<int>(batch.vertices.size()));
}

// Render targets -------------------------------------------------------------

RenderTexture::Impl::~Impl() { Release(); }

void RenderTexture::Impl::ForgetGpuObjects() {
    framebuffer = depthBuffer = 0;
    if (color.impl()) color.impl()->id = 0;
}

bool RenderTexture::Impl::RemakeGpuObjects(std::string& error) {
    if (released || generation != Render::Generation() || !color.impl()) return true;
    FramebufferObjects objects;
    if (!CreateFramebuffer(width, height, objects, error)) {
        error = captureName + ": " + error;
        return false;
    }
    framebuffer = objects.framebuffer;
    depthBuffer = objects.depthBuffer;
    color.impl()->id = objects.colorTexture;
    return true;
}

RenderTexture RenderTexture::Create(int width, int height) {
    const std::string label = "RenderTexture::Create(" + std::to_string(width) + ", " + std::to_string(height) + ")";
    if (!Render::Initialized()) {
        Log::Error(label + ": no GL context yet");
        return RenderTexture();
    }
    if (width <= 0 || height <= 0) {
        Log::Error(label + ": the size is not positive");
        return RenderTexture();
    }
    FramebufferObjects objects;
    std::string error;
    if (!CreateFramebuffer(width, height, objects, error)) {
        Log::Error(label + ": " + error);
        return RenderTexture();
    }
    auto target = std::make_shared<Impl>();
    target->id = Current().nextRenderTextureId++;
    target->width = width;
    target->height = height;
    target->generation = Render::Generation();
    target->framebuffer = objects.framebuffer;
    target->depthBuffer = objects.depthBuffer;
    target->captureName = "render-texture:" + std::to_string(target->id);
    auto color = std::make_shared<Texture::Impl>();
    color->id = objects.colorTexture;
    color->generation = target->generation;
    color->width = width;
    color->height = height;
    color->captureName = target->captureName;
    target->color = Texture(color);
    return RenderTexture(target);
}

RenderTexture::operator bool() const { return impl_ && impl_->Alive(); }

int RenderTexture::Width() const { return impl_ ? impl_->width : 0; }

int RenderTexture::Height() const { return impl_ ? impl_->height : 0; }

Texture RenderTexture::ColorTexture() const { return impl_ ? impl_->color : Texture(); }

RenderTexture RenderTexture::Active() {
    const auto& target = Pipeline::Target();
    return target && target->Alive() ? RenderTexture(target) : RenderTexture();
}

void RenderTexture::SetActive(const RenderTexture& target) {
    Pipeline::SetTarget(target.impl() && target.impl()->Alive() ? target.impl() : nullptr);
}

void RenderTexture::Destroy() {
    if (!impl_) return;
    if (Pipeline::Target() == impl_) Pipeline::SetTarget(nullptr);
    impl_->Release();
}

}  // namespace Platform
