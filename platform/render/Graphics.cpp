/*
 * Gathers immediate-mode vertices into one draw per Begin/End pair, and creates, remakes and
 * destroys render targets. Vertices go straight into DrawBatch's staging positions, while a list
 * of runs notes where the texture coordinate or colour changes; End hands both to Pipeline. The
 * batch being built is module-wide state, so the order is Begin, then attributes and vertices,
 * then End. A render target pairs framebuffer names with a colour texture that shares its
 * generation, and after a lost context both get new GL names inside the same objects.
 */
#include "platform/core/Graphics.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/DrawBatch.h"
#include "platform/render/GpuObjects.h"
#include "platform/render/Pipeline.h"
#include "platform/render/RenderTarget.h"

namespace Platform {

void Graphics::DrawMeshNow(const Mesh& mesh, const Mat4& model) { Pipeline::DrawMesh(mesh.impl().get(), model); }

// Immediate mode -----------------------------------------------------------

namespace {

// Positions and attributes are kept apart: a run stores the index of its first vertex, and its
// values hold until the next run starts. Four red vertices followed by four blue ones give used =
// 8 and runs starting at 0 and 4.
struct ImmediateBatch {
    bool open = false;
    Immediate::Primitive primitive = Immediate::Primitive::Quads;
    // Begin does not reset the texture coordinate or the colour, so values set before it, or left
    // from the last batch, apply to the next vertices.
    Vec2 uv;
    ColorF color{1, 1, 1, 1};
    // The batch's `used` positions, built where the joined draws keep theirs,
    // so that a draw that joins the last needs no copy of them.
    Vec3* positions = nullptr;
    std::size_t used = 0;
    std::vector<ImmediateRun> runs;
    // Where vertices added outside Begin/End are written, and forgotten.
    std::vector<Vec3> dropped;

    // Room for `count` more positions, after a new run when the texture
    // coordinate or colour changed since the last; where they go.
    Vec3* Extend(std::size_t count) {
        const ImmediateRun* last = runs.empty() ? nullptr : &runs.back();
        // The run starts at `used` before it grows, which is the first new vertex. Comparing only
        // here means a colour set and replaced before any vertex makes no run.
        if (!last || !SameAttributes(*last)) runs.push_back({static_cast<int>(used), uv, color});
        // Asks for the total, not the increase: with 4 used and 2 more wanted it asks for 6 and
        // returns the base plus 4. The base is stored again at each call in case the storage is
        // now elsewhere.
        positions = DrawBatch::StagingPositions(used + count);
        Vec3* first = positions + used;
        used += count;
        return first;
    }
    bool SameAttributes(const ImmediateRun& run) const {
        return run.uv.x == uv.x && run.uv.y == uv.y && run.color.r == color.r && run.color.g == color.g &&
               run.color.b == color.b && run.color.a == color.a;
    }
};

// What the module holds: the immediate batch being built and the number that
// names the next render target.
struct State {
    ImmediateBatch immediate;
    // Counts up only when a target was really created, so a failed Create uses up no number.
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

// Replaces the projection as well as the model-view matrix, unlike LoadIdentity.
void Immediate::LoadOrtho() {
    Pipeline::ModelView() = Mat4::Identity();
    Pipeline::Projection() = Mat4::Ortho(0, 1, 0, 1, -1, 1);
}

void Immediate::Begin(Primitive primitive) {
    ImmediateBatch& batch = Current().immediate;
    if (batch.open) Log::Error("Immediate::Begin: the previous Begin has no End; its vertices are dropped");
    batch.open = true;
    batch.primitive = primitive;
    batch.used = 0;
    // Stays null until the first vertex, so ending an empty batch passes null with zero counts.
    batch.positions = nullptr;
    batch.runs.clear();
}

void Immediate::TexCoord(float u, float v) { Current().immediate.uv = {u, v}; }

void Immediate::Color(const ColorF& color) { Current().immediate.color = color; }

void Immediate::Vertex(float x, float y, float z) {
    ImmediateBatch& batch = Current().immediate;
    if (!batch.open) {
        Log::Error("Immediate::Vertex: called outside Begin/End; the vertex is dropped");
        return;
    }
    *batch.Extend(1) = {x, y, z};
}

void Immediate::Vertices(const Vec3* positions, int count) {
    ImmediateBatch& batch = Current().immediate;
    if (!batch.open) {
        Log::Error("Immediate::Vertices: called outside Begin/End; the vertices are dropped");
        return;
    }
    // Tested after the open check, so a call outside Begin/End is logged even when it brings
    // nothing. A negative count must not reach the cast to an unsigned size.
    if (count <= 0) return;
    std::copy(positions, positions + count, batch.Extend(static_cast<std::size_t>(count)));
}

// Reserves positions for the caller to fill in place. They count as used at once and take the
// texture coordinate and colour current now, so all of them must be written, and before more
// vertices are added, as that may change the storage. Null inside a batch when count is zero or
// less.
Vec3* Immediate::AddVertices(int count) {
    ImmediateBatch& batch = Current().immediate;
    const auto room = static_cast<std::size_t>(std::max(count, 0));
    if (!batch.open) {
        Log::Error("Immediate::AddVertices: called outside Begin/End; the vertices are dropped");
        // Scratch room of the requested size lets the caller write as usual without checking
        // whether a batch is open.
        batch.dropped.resize(room);
        return batch.dropped.data();
    }
    return room == 0 ? nullptr : batch.Extend(room);
}

void Immediate::End() {
    ImmediateBatch& batch = Current().immediate;
    if (!batch.open) {
        Log::Error("Immediate::End: called without Begin");
        return;
    }
    // Only the flag is cleared; the positions and runs must stay as they are for the draw below,
    // which gets pointers to them.
    batch.open = false;
    Pipeline::DrawImmediate(batch.primitive, {batch.positions, static_cast<int>(batch.used), batch.runs.data(),
                                              static_cast<int>(batch.runs.size())});
}

// Render targets -------------------------------------------------------------

RenderTexture::Impl::~Impl() { Release(); }

void RenderTexture::Impl::ForgetGpuObjects() {
    framebuffer = depthBuffer = 0;
    // The colour texture's name came with the framebuffer, so it is dropped here too, through the
    // Impl that handles from ColorTexture share.
    if (color.impl()) color.impl()->id = 0;
}

bool RenderTexture::Impl::RemakeGpuObjects(std::string& error) {
    // Nothing to remake is a success, so a released target or one from another generation adds no
    // error to the list.
    if (released || generation != Render::Generation() || !color.impl()) return true;
    FramebufferObjects objects;
    if (!CreateFramebuffer(width, height, objects, error)) {
        error = captureName + ": " + error;
        return false;
    }
    framebuffer = objects.framebuffer;
    depthBuffer = objects.depthBuffer;
    // Writing into the existing texture Impl keeps earlier ColorTexture handles and materials that
    // hold them pointing at the new texture.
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
    // The texture takes the target's generation and capture name, so a recorded draw that samples
    // it names the target it came from.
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
    // A target that is no longer alive is treated like an empty handle: null goes to the pipeline.
    Pipeline::SetTarget(target.impl() && target.impl()->Alive() ? target.impl() : nullptr);
}

void RenderTexture::Destroy() {
    if (!impl_) return;
    // Unset first, so the pipeline does not keep drawing to a target whose GL objects are being
    // released.
    if (Pipeline::Target() == impl_) Pipeline::SetTarget(nullptr);
    impl_->Release();
}

}  // namespace Platform
