// The unit meshes of the circle shapes, built once on the processor; the
// shaders place, size and soften them per call.
#include <array>
#include <cmath>

#include "drawing/GFX.h"
#include "drawing/GfxShapes.h"
#include "platform/core/Angles.h"

namespace Velko {

namespace {
using Platform::Vec2;

// A turn cut into 255 equal steps; sample 255 lands back on sample 0.
constexpr int kCircleSteps = 255;
constexpr int kCircleSamples = kCircleSteps + 1;
using Platform::kTurnFloat;

using GfxShapes::kSpreadLayers;
using GfxShapes::kSpreadStep;
constexpr int kOutlineLoops = 1 + 2 * kSpreadLayers;

// A rotator's ring of dashes, each as long as the gap after it.
constexpr int kRotatorDashes = 75;

using CircleSamples = std::array<Vec3, kCircleSamples>;

// Unit directions at the sample angles, measured from +y towards +x.
CircleSamples UnitCircleSamples() {
    CircleSamples samples;
    for (int k = 0; k < kCircleSamples; ++k) {
        const float angle = (static_cast<float>(k) * kTurnFloat) / static_cast<float>(kCircleSteps);
        samples[static_cast<size_t>(k)] = {std::sin(angle), std::cos(angle), 0};
    }
    return samples;
}

GfxShapes::OutlineLoop OutlineLoopAt(int loop) {
    if (loop == 0) return {false, 0};
    const int layer = (loop - 1) % kSpreadLayers;
    const float sign = loop <= kSpreadLayers ? 1.0f : -1.0f;
    return {true, static_cast<float>(layer) * (sign * kSpreadStep)};
}

// The circle outline's loops move along the direction by their spread (uv.x).
void DescribeCircleOutlineVertex(const GfxShapes::OutlineLoop& loop, int, const Vec3& direction, Vec3& normal,
                                 Vec2& uv) {
    normal = loop.offsetAlongNormal ? direction : Vec3{};
    uv = {loop.spread, 0};
}

// The slice's loops are the circle outline's, and each segment also carries
// the fraction of a turn at which it starts (uv.y), so that its shader can
// keep the segments inside the slice.
void DescribeSliceOutlineVertex(const GfxShapes::OutlineLoop& loop, int segment, const Vec3& direction, Vec3& normal,
                                Vec2& uv) {
    DescribeCircleOutlineVertex(loop, segment, direction, normal, uv);
    uv.y = static_cast<float>(segment) / static_cast<float>(kCircleSteps);
}
}  // namespace

namespace GfxShapes {

Mesh CreateLayeredCircleMesh(const char* name, DescribeOutlineVertex describe) {
    const CircleSamples samples = UnitCircleSamples();
    constexpr size_t kVertexCount = static_cast<size_t>(kOutlineLoops) * kCircleSteps * 2;
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<int> indices;
    positions.reserve(kVertexCount);
    normals.reserve(kVertexCount);
    uvs.reserve(kVertexCount);
    indices.reserve(kVertexCount);
    for (int loop = 0; loop < kOutlineLoops; ++loop) {
        const OutlineLoop shape = OutlineLoopAt(loop);
        for (int segment = 0; segment < kCircleSteps; ++segment) {
            for (int end = 0; end < 2; ++end) {
                const Vec3& direction = samples[static_cast<size_t>(segment + end)];
                indices.push_back(static_cast<int>(positions.size()));
                positions.push_back(direction);
                describe(shape, segment, direction, normals.emplace_back(), uvs.emplace_back());
            }
        }
    }
    Mesh mesh = Mesh::Create(name);
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(std::move(uvs));
    mesh.SetIndices(std::move(indices), Platform::MeshTopology::Lines, Platform::MeshLayout::CircleLoops);
    return mesh;
}

}  // namespace GfxShapes

Mesh GFX::CreateCircleMesh() { return GfxShapes::CreateLayeredCircleMesh("CircleMesh", &DescribeCircleOutlineVertex); }

Mesh GFX::CreateCircleSliceMesh() {
    return GfxShapes::CreateLayeredCircleMesh("CircleSliceMesh", &DescribeSliceOutlineVertex);
}

Mesh GFX::CreateLineMesh() {
    // Layer i twice, at +i and -i sixteenths: segment 2i above the line,
    // segment 2i + 1 below it; both copies of layer 0 lie on the line.
    std::vector<Vec3> positions;
    positions.reserve(4 * kSpreadLayers);
    for (int i = 0; i < kSpreadLayers; ++i) {
        const float above = static_cast<float>(i) * kSpreadStep, below = static_cast<float>(i) * -kSpreadStep;
        positions.insert(positions.end(), {{0, above, 0}, {1, above, 0}, {0, below, 0}, {1, below, 0}});
    }
    std::vector<int> indices(positions.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
    Mesh mesh = Mesh::Create("LineMesh");
    mesh.SetVertices(std::move(positions));
    mesh.SetIndices(std::move(indices), Platform::MeshTopology::Lines, Platform::MeshLayout::Plain);
    return mesh;
}

Mesh GFX::CreateRotatorMesh() {
    // 75 dashes in each of 16 layers; layer i lengthens every dash by i
    // thousandths of a radian at each end and reaches i / 1600 of the ring's
    // width beyond both radii, so that each layer holds the ones below it; the
    // shader draws layer 0 alone and softens the dash's four sides itself.
    constexpr int kSteps = 2 * kRotatorDashes;
    constexpr float kLayerTurnStep = 0.001f, kLayerWidening = 0.01f;
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    std::vector<int> indices;
    positions.reserve(static_cast<size_t>(kSpreadLayers) * kSteps * 2);
    uvs.reserve(positions.capacity());
    indices.reserve(positions.capacity());
    for (int layer = 0; layer < kSpreadLayers; ++layer) {
        const float widening = (static_cast<float>(layer) * kLayerWidening) * kSpreadStep;
        const float v = static_cast<float>(layer) * kSpreadStep;
        const int base = static_cast<int>(positions.size());
        for (int step = 0; step < kSteps; ++step) {
            // Even steps start a dash and turn back, odd steps end it and turn on.
            const int outwards = step % 2 == 0 ? -layer : layer;
            const float angle = static_cast<float>(outwards) * kLayerTurnStep +
                                (static_cast<float>(step) * kTurnFloat) / static_cast<float>(kSteps);
            const Vec3 direction{std::sin(angle), std::cos(angle), 0};
            positions.insert(positions.end(), {direction, direction});
            uvs.insert(uvs.end(), {{-widening, v}, {1 + widening, v}});
        }
        for (int dash = 0; dash < kRotatorDashes; ++dash) {
            const int b = base + 4 * dash;
            indices.insert(indices.end(), {b, b + 1, b + 3, b + 2});
        }
    }
    Mesh mesh = Mesh::Create("RotatorMesh");
    mesh.SetVertices(std::move(positions));
    mesh.SetUVs(std::move(uvs));
    mesh.SetIndices(std::move(indices), Platform::MeshTopology::Quads, Platform::MeshLayout::Plain);
    return mesh;
}

Mesh GFX::CreateCircleFillMesh() {
    const CircleSamples samples = UnitCircleSamples();
    std::vector<Vec3> positions{Vec3{}};
    positions.insert(positions.end(), samples.begin(), samples.end());
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(kCircleSteps) * 3);
    for (int t = 1; t <= kCircleSteps; ++t) indices.insert(indices.end(), {0, t, t + 1});
    Mesh mesh = Mesh::Create("CircleFillMesh");
    mesh.SetVertices(std::move(positions));
    mesh.SetIndices(std::move(indices), Platform::MeshTopology::Triangles, Platform::MeshLayout::CircleFan);
    return mesh;
}

Mesh GFX::CreateCircleBarMesh() {
    const CircleSamples samples = UnitCircleSamples();
    // uv.x tells the shader the edge: 0 = inner radius, 1 = outer radius.
    const Vec2 inner{0, 0}, outer{1, 0};
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    positions.reserve(kCircleSamples * 2);
    uvs.reserve(kCircleSamples * 2);
    for (const Vec3& direction : samples) {
        positions.insert(positions.end(), {direction, direction});
        uvs.insert(uvs.end(), {inner, outer});
    }
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(kCircleSteps) * 4);
    for (int j = 0; j < kCircleSteps; ++j) {
        indices.insert(indices.end(), {2 * j, 2 * j + 1, 2 * j + 3, 2 * j + 2});
    }
    Mesh mesh = Mesh::Create("CircleBarMesh");
    mesh.SetVertices(std::move(positions));
    mesh.SetUVs(std::move(uvs));
    mesh.SetIndices(std::move(indices), Platform::MeshTopology::Quads, Platform::MeshLayout::Plain);
    return mesh;
}

}  // namespace Velko
