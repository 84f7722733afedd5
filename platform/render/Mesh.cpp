/*
 * Holds a mesh's channels and index list in main memory behind a handle; packing and upload wait
 * until the mesh is drawn. Each setter replaces a whole array and raises packDirty, which
 * Pipeline::DrawMesh tests before it packs, so several changes between two draws cost one packing.
 * A handle with no Impl ignores writes and reads as empty.
 */
#include "platform/core/Mesh.h"

#include "platform/core/Capture.h"
#include "platform/core/Log.h"
#include "platform/render/GpuObjects.h"

namespace Platform {
namespace {

// The getters return references, so a handle with no Impl needs lasting empty objects to refer to.
const std::string kNoName;
const std::vector<Vec3> kNoVec3;
const std::vector<Vec2> kNoVec2;
const std::vector<ColorF> kNoColors;
const std::vector<int> kNoIndices;

}  // namespace

// Runs ReleaseGpu again after a Destroy, so that call has to bear repeating.
Mesh::Impl::~Impl() { ReleaseGpu(); }

Mesh Mesh::Create(const std::string& name) {
    auto mesh = std::make_shared<Impl>();
    mesh->name = name;
    mesh->generation = Render::Generation();
    Stats::CountMeshBuild(name);
    return Mesh(mesh);
}

Mesh::operator bool() const { return impl_ && impl_->Alive(); }

const std::string& Mesh::Name() const { return impl_ ? impl_->name : kNoName; }

// Topology, declared layout and name stay as they were.
void Mesh::Clear() {
    if (!impl_) return;
    impl_->positions.clear();
    impl_->normals.clear();
    impl_->uvs.clear();
    impl_->colors.clear();
    impl_->indices.clear();
    impl_->packDirty = true;
}

// Lengths are not compared here. PackMesh goes by the position count: with 4 positions and 2
// colours, the last two vertices become white, and surplus entries are ignored.
void Mesh::SetVertices(std::vector<Vec3> positions) {
    if (!impl_) return;
    impl_->positions = std::move(positions);
    impl_->packDirty = true;
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
    if (!impl_) return;
    impl_->normals = std::move(normals);
    impl_->packDirty = true;
}

void Mesh::SetUVs(std::vector<Vec2> uvs) {
    if (!impl_) return;
    impl_->uvs = std::move(uvs);
    impl_->packDirty = true;
}

void Mesh::SetColors(std::vector<ColorF> colors) {
    if (!impl_) return;
    impl_->colors = std::move(colors);
    impl_->packDirty = true;
}

void Mesh::SetIndices(std::vector<int> indices, MeshTopology topology, int subMesh) {
    if (!impl_) return;
    if (subMesh != 0) {
        Log::Error("Mesh \"" + impl_->name + "\": sub-mesh " + std::to_string(subMesh) +
                   " does not exist (meshes have one index list, 0); the indices are ignored");
        return;
    }
    impl_->indices = std::move(indices);
    impl_->topology = topology;
    // A circle layout describes one particular index list, so new indices drop the old claim.
    impl_->declaredLayout = MeshLayout::Plain;
    impl_->packDirty = true;
}

void Mesh::SetIndices(std::vector<int> indices, MeshTopology topology, MeshLayout layout) {
    SetIndices(std::move(indices), topology);
    // Set last, because the call above resets the layout to Plain; PackMesh later checks the claim
    // against the indices.
    if (impl_) impl_->declaredLayout = layout;
}

const std::vector<Vec3>& Mesh::Vertices() const { return impl_ ? impl_->positions : kNoVec3; }

const std::vector<Vec3>& Mesh::Normals() const { return impl_ ? impl_->normals : kNoVec3; }

const std::vector<Vec2>& Mesh::UVs() const { return impl_ ? impl_->uvs : kNoVec2; }

const std::vector<ColorF>& Mesh::Colors() const { return impl_ ? impl_->colors : kNoColors; }

const std::vector<int>& Mesh::Indices() const { return impl_ ? impl_->indices : kNoIndices; }

MeshTopology Mesh::Topology() const { return impl_ ? impl_->topology : MeshTopology::Triangles; }

// The layout as declared, even when PackMesh found that the indices do not fit it and draws the
// mesh as Plain.
MeshLayout Mesh::Layout() const { return impl_ ? impl_->declaredLayout : MeshLayout::Plain; }

int Mesh::VertexCount() const { return impl_ ? static_cast<int>(impl_->positions.size()) : 0; }

int Mesh::PrimitiveCount() const {
    // The division drops an incomplete primitive, as PackMesh does: 8 triangle indices give 2.
    return impl_ ? static_cast<int>(impl_->indices.size()) / IndicesPerPrimitive(impl_->topology) : 0;
}

void Mesh::Destroy() {
    if (!impl_) return;
    impl_->ReleaseGpu();
    Clear();
    // Clear empties just the source arrays, so the packed copies are emptied here.
    impl_->packedVertices.clear();
    impl_->packedIndices.clear();
    impl_->destroyed = true;
}

}  // namespace Platform
