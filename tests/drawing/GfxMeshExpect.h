#pragma once
// The check that opens the tests of unit meshes made of positions alone.
#include <gtest/gtest.h>

#include <string>

#include "drawing/GFX.h"

namespace GfxMeshExpect {

// Name, topology and counts, and no normals, UVs or colours. A wrong vertex
// count is fatal: callers wrap this in ASSERT_NO_FATAL_FAILURE before indexing.
inline void ExpectPositionsOnlyMesh(const Velko::Mesh& mesh, const std::string& name,
                                    Platform::MeshTopology topology, int vertices, int primitives) {
    EXPECT_EQ(mesh.Name(), name);
    EXPECT_EQ(mesh.Topology(), topology);
    ASSERT_EQ(mesh.VertexCount(), vertices);
    EXPECT_EQ(mesh.PrimitiveCount(), primitives);
    EXPECT_TRUE(mesh.Normals().empty());
    EXPECT_TRUE(mesh.UVs().empty());
    EXPECT_TRUE(mesh.Colors().empty());
}

}  // namespace GfxMeshExpect
