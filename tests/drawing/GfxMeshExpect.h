#pragma once
// What the unit-mesh tests share: the names they check meshes with, and the
// check that opens the tests of meshes without normals or colours.
#include <gtest/gtest.h>

#include <string>

#include "drawing/GFX.h"

namespace GfxMeshExpect {
using Platform::MeshTopology;
using Platform::Vec2;
using Platform::Vec3;

// Whether such a mesh carries UVs: none, or one on every vertex.
enum class Uvs { None, OnEveryVertex };

// Name, topology and counts, no normals or colours, and the UVs. A wrong vertex
// or UV count is fatal: callers wrap this in ASSERT_NO_FATAL_FAILURE before indexing.
inline void ExpectMeshLayout(const Velko::Mesh& mesh, const std::string& name, Platform::MeshTopology topology,
                             int vertices, int primitives, Uvs uvs) {
    EXPECT_EQ(mesh.Name(), name);
    EXPECT_EQ(mesh.Topology(), topology);
    ASSERT_EQ(mesh.VertexCount(), vertices);
    EXPECT_EQ(mesh.PrimitiveCount(), primitives);
    EXPECT_TRUE(mesh.Normals().empty());
    EXPECT_TRUE(mesh.Colors().empty());
    if (uvs == Uvs::None) {
        EXPECT_TRUE(mesh.UVs().empty());
    } else {
        ASSERT_EQ(mesh.UVs().size(), static_cast<size_t>(vertices));
    }
}

}  // namespace GfxMeshExpect
