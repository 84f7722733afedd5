#pragma once
// Meshes: vertex channels and one index list with a topology, kept on the CPU
// and uploaded to GPU buffers once, at the first draw after a change.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace Platform {

enum class MeshTopology { Lines, Quads, Triangles };

// What a mesh's indices are, as its builder declares them, so that a shader
// with a circle's level of detail (#circle_detail) can draw fewer of them:
//  - CircleLoops: a line list of loops of the unit circle's 255 samples,
//    segment k of each loop from sample k to k + 1, its start vertex first,
//    the indices counting up from 0;
//  - CircleFan: 255 triangles (0, 1 + k, 2 + k) around vertex 0, vertex 1 + k
//    on sample k;
//  - Plain: anything else, always drawn whole.
// The renderer checks a circle layout against the indices when it packs them
// and draws a mesh whose indices do not match whole, reporting it once.
enum class MeshLayout { Plain, CircleLoops, CircleFan };

class Mesh {
public:
    struct Impl;

    Mesh() = default;
    // `name` labels the mesh in frame captures and build counters.
    static Mesh Create(const std::string& name = "");

    explicit operator bool() const;
    const std::string& Name() const;

    // Drops every channel and the indices.
    void Clear();
    void SetVertices(std::vector<Vec3> positions);
    void SetNormals(std::vector<Vec3> normals);
    void SetUVs(std::vector<Vec2> uvs);
    void SetColors(std::vector<ColorF> colors);
    // One index list (sub-mesh 0). Quads are four indices each and become two
    // triangles at upload.
    void SetIndices(std::vector<int> indices, MeshTopology topology, int subMesh = 0);
    // The same, with the layout the indices have.
    void SetIndices(std::vector<int> indices, MeshTopology topology, MeshLayout layout);

    const std::vector<Vec3>& Vertices() const;
    const std::vector<Vec3>& Normals() const;
    const std::vector<Vec2>& UVs() const;
    const std::vector<ColorF>& Colors() const;
    const std::vector<int>& Indices() const;
    MeshTopology Topology() const;
    MeshLayout Layout() const;
    int VertexCount() const;
    // Segments, quads or triangles in the index list.
    int PrimitiveCount() const;

    // Frees the GPU buffers and the CPU data; the handle then tests false.
    void Destroy();

    const std::shared_ptr<Impl>& impl() const { return impl_; }
    explicit Mesh(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace Platform
