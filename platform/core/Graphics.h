#pragma once
// Drawing with the current material pass: whole meshes at once, immediate-mode
// geometry given vertex by vertex, and render targets.
#include <memory>

#include "platform/core/Mesh.h"
#include "platform/core/Texture.h"
#include "platform/core/Types.h"

namespace Platform {

namespace Graphics {
// Draws `mesh` with the current pass; `model` reaches the shader as "ModelMatrix".
void DrawMeshNow(const Mesh& mesh, const Mat4& model);
}  // namespace Graphics

// Immediate mode, in the manner of fixed-function GL. Vertices take the last
// texture coordinate and colour given; the shader receives the matrix stack's
// top as "ModelViewMatrix" and the projection as "ProjectionMatrix".
namespace Immediate {
enum class Primitive { Lines, Quads, Triangles };
void PushMatrix();
void PopMatrix();
void LoadIdentity();
// Orthographic projection over the screen: x and y from 0 to 1.
void LoadOrtho();
void Begin(Primitive primitive);
void TexCoord(float u, float v);
void Color(const ColorF& color);
void Vertex(float x, float y, float z);
// `count` vertices at once, all with the last texture coordinate and colour.
void Vertices(const Vec3* positions, int count);
// Room for `count` such vertices, for the caller to write in place before its
// next immediate-mode call: a fill's corners then go straight where End reads
// them. Outside Begin/End it is scratch room whose vertices are dropped.
Vec3* AddVertices(int count);
void End();
}  // namespace Immediate

// An offscreen target with a colour texture. The empty handle is the screen.
class RenderTexture {
public:
    struct Impl;

    RenderTexture() = default;
    static RenderTexture Create(int width, int height);

    explicit operator bool() const;
    int Width() const;
    int Height() const;
    Texture ColorTexture() const;

    static RenderTexture Active();
    static void SetActive(const RenderTexture& target);

    void Destroy();

    const std::shared_ptr<Impl>& impl() const { return impl_; }
    explicit RenderTexture(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

private:
    std::shared_ptr<Impl> impl_;
};

inline bool operator==(const RenderTexture& a, const RenderTexture& b) { return a.impl() == b.impl(); }

}  // namespace Platform
