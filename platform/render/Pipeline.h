#pragma once
// The draw path shared by meshes, immediate geometry and the GUI: the current
// target, the current material pass, the immediate matrix stack and the
// streaming vertex buffer. Draws are recorded in the frame capture here.
#include <memory>
#include <string>

#include "platform/core/Graphics.h"
#include "platform/render/GpuObjects.h"

namespace Platform {
namespace Pipeline {

// A new frame: the screen is the target, no pass is current, matrices are identity.
void BeginFrame();

// Whether draws join their neighbours (Render::SetBatching).
void SetBatching(bool enabled);
bool Batching();

// Null is the screen framebuffer.
void SetTarget(std::shared_ptr<RenderTexture::Impl> target);
const std::shared_ptr<RenderTexture::Impl>& Target();
int TargetWidth();
int TargetHeight();
// "screen" or "render-texture:<id>", as captures name targets.
const std::string& TargetName();

// Makes `material` the current pass; false (and the draws that follow are
// skipped) when it is destroyed or lost, or its shader is unusable.
bool SetPass(const std::shared_ptr<Material::Impl>& material);

// Draws nothing with `shader` into the current target, in its render state,
// as a triangle and a line inside an empty scissor box: enough for the GL driver to
// build the code it would otherwise build at the shader's first visible draw,
// which a software driver takes milliseconds over.
void Warm(Shader::Impl& shader);

// A null or dead mesh is recorded as skipped.
void DrawMesh(Mesh::Impl* mesh, const Mat4& model);

// The immediate matrix stack; Push and Pop save and restore both matrices.
Mat4& ModelView();
Mat4& Projection();
void PushMatrices();
void PopMatrices();
void DrawImmediate(Immediate::Primitive primitive, const ImmediateGeometry& geometry);

// A clip rectangle in screen pixels of the target (origin top-left).
struct ClipRect {
    float x, y, width, height;
};
// Triangles in screen pixels of the target (origin top-left, y down), drawn
// with the GUI shader (and the render state its file asks for), its texture on unit 0.
// `opaque`: every output alpha is 1, where blending would give the output
// itself; drawn unblended, so the software rasteriser drops what it covers.
void DrawGuiTriangles(Shader::Impl& guiShader, GLuint texture, const GpuVertex* vertices, int count,
                      const ClipRect* clip, bool opaque);
// Every pixel of the target set to `color`, as an opaque draw over all of it
// would leave it, its depth kept: the software rasteriser clears its tiles
// for a fraction of what shading them costs.
void FillTarget(const ColorF& color);

}  // namespace Pipeline
}  // namespace Platform
