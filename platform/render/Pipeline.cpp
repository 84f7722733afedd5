#include "platform/render/Pipeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/core/Capture.h"
#include "platform/core/Gui.h"
#include "platform/core/Log.h"
#include "platform/render/CircleDetail.h"
#include "platform/render/DrawBatch.h"
#include "platform/render/GpuCommands.h"

namespace Platform {
namespace Pipeline {
namespace {

constexpr int kMaxPassTextures = DrawBatch::kMaxTextures;
constexpr std::size_t kMatrixStackDepth = 32;
constexpr int kMat4Floats = 16;
const std::string kScreenTargetName = "screen";
const Mat4 kIdentity;

struct Pass {
    Material::Impl* material = nullptr;
    // The last two passes' materials, the current one first: held so that it
    // stays alive, and so that shapes taking turns with two materials touch
    // no reference count (an atomic update each) at their passes.
    std::array<std::shared_ptr<Material::Impl>, 2> held;
    bool usable = false;        // a live shader whose program is bound at the draws
    bool alphaSkipped = false;  // the shader's declared alpha source is 0
    RenderState state;          // the shader's, without blending while its output is opaque
    bool batched = false;       // its draws join their neighbours through DrawBatch
    std::array<GLuint, kMaxPassTextures> textures{};
    std::array<GLint, kMaxPassTextures> batchedSamplers{};
    std::array<GLint, kMaxPassTextures> plainSamplers{};
    int textureCount = 0;
    std::vector<CapturedProperty> captured;  // filled only while capturing
};

// One buffer, read as GpuVertex records or as immediate vertices.
struct StreamBuffer : GpuResident {
    GLuint vertexArray = 0;
    GLuint immediateVertexArray = 0;
    GLuint vertexBuffer = 0;
    int generation = -1;

    void ForgetGpuObjects() override { vertexArray = immediateVertexArray = vertexBuffer = 0; }
    // Made again at the next streamed draw.
    bool RemakeGpuObjects(std::string&) override { return true; }
};

struct MatrixPair {
    Mat4 modelView;
    Mat4 projection;
};

// The framebuffer a draw goes to and its size, found once per draw.
struct DrawTarget {
    GLuint framebuffer;
    int width;
    int height;
};

// Where a draw lands and what places it: the built-in uniforms. A sample
// step of 0 leaves DetailStep and DetailTurn as they are.
struct Placement {
    const Mat4& model;
    const Mat4& modelView;
    const Mat4& projection;
    int sampleStep;
    const DrawTarget& target;
};

// The outline draws that the last mesh draw already drew (#holds_outlines):
// its material and model matrix, and the sizes of those still to come.
struct HeldOutlines {
    std::shared_ptr<Material::Impl> holder;
    Mat4 model;
    std::vector<float> sizes;
};

// The last mesh draw when it joined the last GL draw unmoved and without
// textures: the next draw of the same mesh and shader in the same state,
// target and level of detail has the same key and bounds, so it joins that
// GL draw again without its geometry, key and built-in values being found
// anew, while DrawBatch's mark holds.
struct RepeatableDraw {
    DrawBatch::Mark mark = 0;
    const Mesh::Impl* mesh = nullptr;
    const Shader::Impl* shader = nullptr;
    GLuint program = 0;
    int shaderGeneration = -1;
    // The pass's state is its shader's but for the blend that an opaque colour turns off.
    bool blend = false;
    DrawTarget target{};
    int ownStep = 0;
    bool joinsFiner = false;  // a band whose GL draw takes the finer step (JoinedBand)
    int step = 0;             // the GL draw's step
    int indicesDrawn = 0;
};

struct PipelineState {
    bool batching = true;
    std::shared_ptr<RenderTexture::Impl> target;
    Pass pass;
    StreamBuffer stream;
    MatrixPair matrices;
    std::vector<MatrixPair> matrixStack;
    HeldOutlines held;
    RepeatableDraw repeatable;
    // An immediate draw of its own: its vertices whole, and its quads turned into triangles.
    std::vector<ImmediateVertex> ownVertices;
    std::vector<ImmediateVertex> ownTriangles;
};
PipelineState pipeline;

using DrawBatch::MakeVertexArray;

void EnsureStreamBuffer() {
    if (pipeline.stream.vertexArray != 0 && IsCurrentGeneration(pipeline.stream.generation)) return;
    pipeline.stream.generation = Render::Generation();
    pipeline.stream.vertexBuffer = Gpu::Create(Gpu::ObjectKind::Buffer);
    pipeline.stream.vertexArray = MakeVertexArray(pipeline.stream.vertexBuffer, 0);
    pipeline.stream.immediateVertexArray = DrawBatch::MakeImmediateVertexArray(pipeline.stream.vertexBuffer, 0);
}

// Field by field: the three values returned whole are stored in halves and
// loaded whole, which stalls the store's forwarding at every draw.
void FindTarget(DrawTarget& target) {
    const bool own = pipeline.target && pipeline.target->Alive();
    target.framebuffer = own ? pipeline.target->framebuffer : Render::ScreenFramebuffer();
    target.width = own ? pipeline.target->width : Render::ScreenWidth();
    target.height = own ? pipeline.target->height : Render::ScreenHeight();
}

void BindTarget() {
    if (pipeline.target && pipeline.target->Alive())
        Gpu::BindFramebuffer(pipeline.target->framebuffer, pipeline.target->width, pipeline.target->height);
    else
        Gpu::BindFramebuffer(Render::ScreenFramebuffer(), Render::ScreenWidth(), Render::ScreenHeight());
}

// Binds what the current pass drew with at SetPass, in `state`; other draws
// since may have changed the program, textures and state.
void BindPass(Shader::Impl& shader, const RenderState& state) {
    BindTarget();
    Gpu::ApplyRenderState(state);
    Gpu::DisableScissor();
    Gpu::UseProgram(shader.program);
    for (int unit = 0; unit < pipeline.pass.textureCount; ++unit) Gpu::BindTexture(unit, pipeline.pass.textures[unit]);
}

void SetBuiltinMatrices(Shader::Impl& shader, const Mat4& model, const Mat4& modelView, const Mat4& projection) {
    if (shader.modelMatrix >= 0) Gpu::UniformMat4(shader.modelMatrix, model.m.data());
    if (shader.modelViewMatrix >= 0) Gpu::UniformMat4(shader.modelViewMatrix, modelView.m.data());
    if (shader.projectionMatrix >= 0) Gpu::UniformMat4(shader.projectionMatrix, projection.m.data());
    if (shader.screenSize >= 0)
        Gpu::UniformVec2(shader.screenSize, static_cast<float>(TargetWidth()), static_cast<float>(TargetHeight()));
}

void SetBuiltins(Shader::Impl& shader, const Placement& placement) {
    SetBuiltinMatrices(shader, placement.model, placement.modelView, placement.projection);
    if (placement.sampleStep == 0) return;
    if (shader.detailStep >= 0) Gpu::UniformFloat(shader.detailStep, static_cast<float>(placement.sampleStep));
    if (shader.detailTurn >= 0) {
        const std::array<float, 2> turn = CircleDetail::TurnOfStep(placement.sampleStep);
        Gpu::UniformVec2(shader.detailTurn, turn[0], turn[1]);
    }
}

// The batched counterparts: values go into the shader's record instead, as
// `kCount` floats that the compiler copies without a branch on the count.
template <int kCount>
void RecordValue(Shader::Impl::Batched& batched, int offset, const float* values) {
    if (offset >= 0) std::copy_n(values, kCount, batched.record.data() + offset);
}

void RecordBuiltins(Shader::Impl::Batched& batched, const Placement& placement) {
    RecordValue<kMat4Floats>(batched, batched.modelMatrix, placement.model.m.data());
    RecordValue<kMat4Floats>(batched, batched.modelViewMatrix, placement.modelView.m.data());
    RecordValue<kMat4Floats>(batched, batched.projectionMatrix, placement.projection.m.data());
    const std::array<float, 2> screen{static_cast<float>(placement.target.width),
                                      static_cast<float>(placement.target.height)};
    RecordValue<2>(batched, batched.screenSize, screen.data());
    if (placement.sampleStep == 0) return;
    const float step = static_cast<float>(placement.sampleStep);
    RecordValue<1>(batched, batched.detailStep, &step);
    if (batched.detailTurn >= 0)
        RecordValue<2>(batched, batched.detailTurn, CircleDetail::TurnOfStep(placement.sampleStep).data());
}

// Where property `id` goes in the record, found once per shader.
const Shader::Impl::Batched::Place& RecordPlace(Shader::Impl::Batched& batched, PropertyId id) {
    const auto index = static_cast<std::size_t>(id);
    if (index >= batched.placeByProperty.size()) batched.placeByProperty.resize(index + 1);
    Shader::Impl::Batched::Place& place = batched.placeByProperty[index];
    if (place.offset == Shader::Impl::Batched::kUnplaced) {
        const BatchedUniform* uniform = batched.source.Find(PropertyName(id));
        place.offset = uniform ? uniform->offset : -1;
        place.components = uniform ? uniform->components : 0;
    }
    return place;
}

GLint BatchedSampler(Shader::Impl::Batched& batched, PropertyId id) {
    const auto index = static_cast<std::size_t>(id);
    if (index >= batched.samplerByProperty.size()) batched.samplerByProperty.resize(index + 1, -2);
    GLint& location = batched.samplerByProperty[index];
    if (location == -2) location = glGetUniformLocation(batched.program, PropertyName(id).c_str());
    return location;
}

// What a draw gives the GL: its mode, and for a mesh its vertex array, index
// count and level of detail; streamed vertices have none of these.
struct DrawGeometry {
    GLenum mode;
    GLuint vertexArray = 0;
    int indexCount = 0;
    int detailStep = 0;
    bool streamed = false;
    bool positionsOnly = false;
};

// Filled in place for every draw: a fresh key would be zeroed first, whose
// texture arrays cost a line draw a tenth of its processor time. The draw's
// own fields go first, so that their stores have reached the cache when the
// key is compared; compared at once, whole words of them stall the stores'
// forwarding. Inline, as are ReadySubset and BandSubsetFor, which a detailed
// draw takes more than once: as calls, each cost a shape call 1-3 %.
inline DrawBatch::Key& BatchKey(const Shader::Impl& shader, const DrawGeometry& geometry, const DrawTarget& target) {
    static DrawBatch::Key key;
    key.program = shader.batched.program;
    key.vertexArray = geometry.vertexArray;
    key.mode = geometry.mode;
    key.indexCount = geometry.indexCount;
    key.detailStep = geometry.detailStep;
    key.streamed = geometry.streamed;
    key.positionsOnly = geometry.positionsOnly;
    key.state = pipeline.pass.state;
    key.framebuffer = target.framebuffer;
    key.width = target.width;
    key.height = target.height;
    key.textureCount = pipeline.pass.textureCount;
    key.textures = pipeline.pass.textures;
    key.samplers = pipeline.pass.batchedSamplers;
    key.plainProgram = shader.program;
    key.plainUniforms = &shader.batched.plainUniforms;
    key.plainSamplers = pipeline.pass.plainSamplers;
    return key;
}

bool PassDrawable() { return pipeline.pass.material && pipeline.pass.usable && !pipeline.pass.alphaSkipped; }

DrawRecord PassRecord(DrawKind kind) {
    DrawRecord record;
    record.kind = kind;
    record.target = TargetName();
    if (pipeline.pass.material) record.shaderPath = pipeline.pass.material->shaderPath;
    record.properties = pipeline.pass.captured;
    record.skipped = !PassDrawable();
    return record;
}

void CaptureProperties(const Material::Impl& material) {
    pipeline.pass.captured.clear();
    for (const MaterialProperty& property : material.properties) {
        CapturedProperty captured;
        captured.name = PropertyName(property.id);
        captured.kind = property.kind;
        captured.value = property.value;
        if (property.kind == PropertyKind::Texture && property.texture.impl())
            captured.texturePath = property.texture.impl()->captureName;
        pipeline.pass.captured.push_back(std::move(captured));
    }
}

GLuint TextureOrWhite(const Texture& texture) {
    if (texture.impl() && texture.impl()->Alive()) return texture.impl()->id;
    const Texture white = Gui::WhiteTexture();
    return white.impl() ? white.impl()->id : 0;
}

// Where a batched pass of `material` puts each of its properties: the
// record's place of each value the plain program has a uniform for (whose
// lookup reports a property of the wrong type), and the textures' units.
void MakeRecordPlan(Shader::Impl& shader, Material::Impl& material) {
    Material::Impl::RecordPlan& plan = material.recordPlan;
    plan.clear();
    for (std::size_t slot = 0; slot < material.properties.size(); ++slot) {
        const MaterialProperty& property = material.properties[slot];
        const Shader::Impl::Uniform& uniform = shader.UniformFor(property.id, property.kind);
        if (uniform.location < 0) continue;
        if (property.kind == PropertyKind::Texture) {
            plan.textures.push_back({static_cast<int>(slot), uniform.location});
            continue;
        }
        const Shader::Impl::Batched::Place& place = RecordPlace(shader.batched, property.id);
        if (place.offset < 0) continue;
        const Material::Impl::RecordCopy copy{property.value.data(), place.offset, place.components};
        switch (place.components) {
            case 1: plan.floats.push_back(copy); break;
            case 4: plan.fours.push_back(copy); break;
            case kMat4Floats: plan.matrices.push_back(copy); break;
            default: plan.others.push_back(copy); break;
        }
    }
    material.recordPlanStale = false;
    material.recordPlanProgram = shader.batched.program;
    material.recordPlanGeneration = shader.generation;
}

void AddPassTexture(GLuint texture, GLint batchedSampler, GLint plainSampler) {
    if (pipeline.pass.textureCount == kMaxPassTextures) return;
    pipeline.pass.textures[pipeline.pass.textureCount] = texture;
    pipeline.pass.batchedSamplers[pipeline.pass.textureCount] = batchedSampler;
    pipeline.pass.plainSamplers[pipeline.pass.textureCount] = plainSampler;
    ++pipeline.pass.textureCount;
}

// The material's values into the shader's record, by the material's plan.
void RecordProperties(Shader::Impl& shader, Material::Impl& material) {
    if (material.recordPlanStale || material.recordPlanProgram != shader.batched.program ||
        material.recordPlanGeneration != shader.generation)
        MakeRecordPlan(shader, material);
    const Material::Impl::RecordPlan& plan = material.recordPlan;
    float* record = shader.batched.record.data();
    for (const Material::Impl::RecordCopy& copy : plan.floats) record[copy.offset] = copy.from[0];
    for (const Material::Impl::RecordCopy& copy : plan.fours) std::copy_n(copy.from, 4, record + copy.offset);
    for (const Material::Impl::RecordCopy& copy : plan.matrices)
        std::copy_n(copy.from, kMat4Floats, record + copy.offset);
    for (const Material::Impl::RecordCopy& copy : plan.others)
        std::copy_n(copy.from, copy.components, record + copy.offset);
    for (const Material::Impl::TextureUse& use : plan.textures) {
        const MaterialProperty& property = material.properties[static_cast<std::size_t>(use.slot)];
        AddPassTexture(TextureOrWhite(property.texture), BatchedSampler(shader.batched, property.id),
                       use.plainLocation);
    }
}

// Sends the material's values to the shader's uniforms, or with the pass
// batched, into its record.
void UploadProperties(Shader::Impl& shader, Material::Impl& material) {
    pipeline.pass.textureCount = 0;
    if (pipeline.pass.batched) {
        RecordProperties(shader, material);
        return;
    }
    for (const MaterialProperty& property : material.properties) {
        const Shader::Impl::Uniform& uniform = shader.UniformFor(property.id, property.kind);
        if (uniform.location < 0) continue;
        switch (property.kind) {
            case PropertyKind::Float: Gpu::UniformFloat(uniform.location, property.value[0]); break;
            case PropertyKind::Color:
            case PropertyKind::Vector: Gpu::UniformVector(uniform.location, uniform.type, property.value.data()); break;
            case PropertyKind::Matrix: Gpu::UniformMat4(uniform.location, property.value.data()); break;
            case PropertyKind::Texture:
                if (pipeline.pass.textureCount == kMaxPassTextures) break;
                Gpu::UniformInt(uniform.location, pipeline.pass.textureCount);
                AddPassTexture(TextureOrWhite(property.texture), -1, uniform.location);
                break;
        }
    }
}

GLenum MeshMode(MeshTopology topology) { return topology == MeshTopology::Lines ? GL_LINES : GL_TRIANGLES; }

const char* TopologyName(MeshTopology topology) {
    switch (topology) {
        case MeshTopology::Lines: return "line";
        case MeshTopology::Quads: return "quad";
        case MeshTopology::Triangles: return "triangle";
    }
    return "";
}

const char* LayoutName(MeshLayout layout) {
    switch (layout) {
        case MeshLayout::Plain: return "plain layout";
        case MeshLayout::CircleLoops: return "circle loops";
        case MeshLayout::CircleFan: return "circle fan";
    }
    return "";
}

// Interleaves the channels (missing ones get defaults) and turns quads into
// triangles. Bad indices are reported once per change and the mesh is not
// drawn; a circle layout its indices do not have, once, and it is drawn whole.
void PackMesh(Mesh::Impl& mesh) {
    mesh.packDirty = false;
    mesh.uploadDirty = true;
    for (Mesh::Impl::SpreadSubset& subset : mesh.spreadSubsets) subset.known = false;
    const std::size_t count = mesh.positions.size();
    mesh.packedVertices.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        GpuVertex& vertex = mesh.packedVertices[i];
        vertex.position = mesh.positions[i];
        vertex.normal = i < mesh.normals.size() ? mesh.normals[i] : Vec3{};
        vertex.uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
        vertex.color = i < mesh.colors.size() ? mesh.colors[i] : ColorF{1, 1, 1, 1};
    }

    const std::string label = "Mesh \"" + mesh.name + "\": ";
    mesh.packValid = true;
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
        const int index = mesh.indices[i];
        if (index < 0 || static_cast<std::size_t>(index) >= count) {
            Log::Error(label + "index " + std::to_string(index) + " at position " + std::to_string(i) +
                       " is outside its " + std::to_string(count) + " vertices; the mesh is not drawn");
            mesh.packValid = false;
            mesh.packedIndices.clear();
            mesh.circleLayout = MeshLayout::Plain;
            return;
        }
    }
    const int perPrimitive = IndicesPerPrimitive(mesh.topology);
    const std::size_t usable = mesh.indices.size() - mesh.indices.size() % perPrimitive;
    if (usable != mesh.indices.size())
        Log::Error(label + std::to_string(mesh.indices.size()) + " indices do not make whole " +
                   TopologyName(mesh.topology) + "s; the last " + std::to_string(mesh.indices.size() - usable) +
                   " are ignored");

    mesh.packedIndices.clear();
    if (mesh.topology == MeshTopology::Quads) {
        for (std::size_t q = 0; q < usable; q += 4) {
            const int* quad = &mesh.indices[q];
            for (const uint32_t corner : kQuadTriangleCorners)
                mesh.packedIndices.push_back(static_cast<uint32_t>(quad[corner]));
        }
    } else {
        mesh.packedIndices.assign(mesh.indices.begin(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(usable));
    }
    mesh.circleLayout = mesh.declaredLayout;
    if (!CircleDetail::Fits(mesh.declaredLayout, mesh.packedIndices, mesh.topology == MeshTopology::Lines)) {
        Log::Error(label + "its indices are not the " + LayoutName(mesh.declaredLayout) +
                   " it declares; it is drawn whole");
        mesh.circleLayout = MeshLayout::Plain;
    }
}

void EnsureMeshBuffers(Mesh::Impl& mesh) {
    if (mesh.vertexArray != 0) return;
    mesh.vertexBuffer = Gpu::Create(Gpu::ObjectKind::Buffer);
    mesh.indexBuffer = Gpu::Create(Gpu::ObjectKind::Buffer);
    mesh.vertexArray = MakeVertexArray(mesh.vertexBuffer, mesh.indexBuffer);
    mesh.uploadDirty = true;
    // A spread subset reads the vertex buffer that went before: made again
    // at its next draw (its names were freed with that buffer, or with the
    // context that held them).
    for (Mesh::Impl::SpreadSubset& subset : mesh.spreadSubsets) subset.vertexArray = subset.indexBuffer = 0;
}

float SpreadOf(const GpuVertex& vertex, SpreadChannel channel) {
    switch (channel) {
        case SpreadChannel::UvX: return vertex.uv.x;
        case SpreadChannel::NormalZ: return vertex.normal.z;
        case SpreadChannel::PositionY: return vertex.position.y;
        case SpreadChannel::PositionZ: return vertex.position.z;
    }
    return vertex.uv.x;
}

// The step of the circle that the material draws (#circle_detail) on the
// current target; 1 (every sample) when the shader declares none. The drawing
// space is 2 units tall.
int CircleSampleStep(Shader::Impl& shader, const Material::Impl& material, int targetHeight) {
    const MaterialProperty* radius = shader.detailRadius >= 0 ? material.Find(shader.detailRadius) : nullptr;
    const MaterialProperty* matrix = shader.detailMatrix >= 0 ? material.Find(shader.detailMatrix) : nullptr;
    if (!radius || (shader.detailMatrix >= 0 && !matrix)) return 1;
    float scale = 1;
    if (matrix) {
        const auto& m = matrix->value;
        scale = std::sqrt(std::max(m[0] * m[0] + m[1] * m[1], m[4] * m[4] + m[5] * m[5]));
    }
    const float radiusPixels = radius->value[0] * scale * static_cast<float>(targetHeight) * 0.5f;
    std::array<Shader::Impl::RecentStep, 2>& recent = shader.recentSteps;
    if (recent[0].radiusPixels == radiusPixels) return recent[0].step;
    std::swap(recent[0], recent[1]);
    if (recent[0].radiusPixels != radiusPixels)
        recent[0] = {radiusPixels, CircleDetail::SampleStep(radiusPixels, shader.detailSagittaPixels)};
    return recent[0].step;
}

// The mesh's subset for a range, a step and a band that its index does not
// hold yet: searched for, or added unknown the first time it is asked for.
Mesh::Impl::SpreadSubset& IndexSubset(Mesh::Impl& mesh, const SpreadRange& range, int sampleStep,
                                      const BandLoops& band) {
    if (!(mesh.indexedRange == range && mesh.indexedBand == band)) {
        mesh.indexedRange = range;
        mesh.indexedBand = band;
        mesh.subsetByStep.clear();
    }
    auto found = std::find_if(mesh.spreadSubsets.begin(), mesh.spreadSubsets.end(), [&](const auto& subset) {
        return subset.sampleStep == sampleStep && subset.range == range && subset.band == band;
    });
    if (found == mesh.spreadSubsets.end()) {
        found = mesh.spreadSubsets.emplace(found);
        found->range = range;
        found->sampleStep = sampleStep;
        found->band = band;
    }
    const auto step = static_cast<std::size_t>(std::max(sampleStep, 0));
    if (step >= mesh.subsetByStep.size()) mesh.subsetByStep.resize(step + 1, -1);
    mesh.subsetByStep[step] = static_cast<int>(found - mesh.spreadSubsets.begin());
    return *found;
}

// The mesh's subset for a range, a step and a band (or lines, undeclared),
// from its index when it holds it; the search and its calls apart, so that
// a draw's lookup is a few loads.
inline Mesh::Impl::SpreadSubset& FindSubset(Mesh::Impl& mesh, const SpreadRange& range, int sampleStep,
                                            const BandLoops& band) {
    const auto step = static_cast<std::size_t>(std::max(sampleStep, 0));
    if (step < mesh.subsetByStep.size() && mesh.subsetByStep[step] >= 0 && mesh.indexedRange == range &&
        mesh.indexedBand == band)
        return mesh.spreadSubsets[static_cast<std::size_t>(mesh.subsetByStep[step])];
    return IndexSubset(mesh, range, sampleStep, band);
}

// Makes the subset's vertex array, and fills its index buffer when new or
// changed. It is bound only then: a draw binds what it draws, and binding it
// at every draw would undo the mesh's binding that the GL draw of a
// neighbour needs. Inline: see BatchKey.
inline void ReadySubset(Mesh::Impl& mesh, Mesh::Impl::SpreadSubset& subset) {
    if (subset.vertexArray == 0) {
        subset.indexBuffer = Gpu::Create(Gpu::ObjectKind::Buffer);
        subset.vertexArray = MakeVertexArray(mesh.vertexBuffer, subset.indexBuffer);
        subset.uploadDirty = true;
    }
    if (!subset.uploadDirty) return;
    // The element buffer is the vertex array's: bound first.
    Gpu::BindVertexArray(subset.vertexArray);
    subset.uploadDirty =
        !Gpu::UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, subset.indexBuffer, subset.indices.size() * sizeof(uint32_t),
                           subset.indices.data(), GL_STATIC_DRAW);
}

// The primitives that reach the GL: of those with some vertex within `range`,
// what the circle's level of detail keeps at `sampleStep` (1 keeps all); in
// their own index buffer beside the mesh's vertices, found again when the
// mesh changes.
Mesh::Impl::SpreadSubset& SpreadSubsetFor(Mesh::Impl& mesh, const SpreadRange& range, int sampleStep) {
    Mesh::Impl::SpreadSubset& subset = FindSubset(mesh, range, sampleStep, BandLoops{});
    if (!subset.known) {
        subset.known = true;
        subset.uploadDirty = true;
        subset.indices.clear();
        if (mesh.circleLayout == MeshLayout::CircleFan) {
            subset.indices = CircleDetail::FanPolygon(sampleStep);
        } else {
            const bool lines = mesh.topology == MeshTopology::Lines;
            const std::size_t perPrimitive = lines ? 2 : 3;  // quads are packed as triangles
            for (std::size_t first = 0; first + perPrimitive <= mesh.packedIndices.size(); first += perPrimitive) {
                const auto corners = mesh.packedIndices.begin() + static_cast<std::ptrdiff_t>(first);
                const bool within =
                    std::any_of(corners, corners + static_cast<std::ptrdiff_t>(perPrimitive), [&](uint32_t index) {
                        return range.Holds(SpreadOf(mesh.packedVertices[index], range.channel));
                    });
                const bool kept = sampleStep == 1 || CircleDetail::KeepsSegment(corners[0], sampleStep);
                if (within && kept)
                    subset.indices.insert(subset.indices.end(), corners,
                                          corners + static_cast<std::ptrdiff_t>(perPrimitive));
            }
        }
    }
    ReadySubset(mesh, subset);
    return subset;
}

std::string SpreadText(float spread) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%g", static_cast<double>(spread));
    return text.data();
}

// The loop of a circle-loops mesh whose vertices all have `spread` in
// `channel`, or nothing.
std::optional<int> LoopWithSpread(const Mesh::Impl& mesh, SpreadChannel channel, float spread) {
    const int loops = static_cast<int>(mesh.packedIndices.size() / CircleDetail::kVerticesPerLoop);
    for (int loop = 0; loop < loops; ++loop) {
        const auto first =
            mesh.packedVertices.begin() + static_cast<std::ptrdiff_t>(loop) * CircleDetail::kVerticesPerLoop;
        if (std::all_of(first, first + CircleDetail::kVerticesPerLoop,
                        [&](const GpuVertex& vertex) { return SpreadOf(vertex, channel) == spread; }))
            return loop;
    }
    return std::nullopt;
}

// The band between a line list's lines whose both ends have spread `outer`
// and those with `inner`, the k-th of one with the k-th of the other: two
// triangles each, both ending on the outer line's end vertex. Empty when the
// mesh has no such lines, or not as many of each.
std::vector<uint32_t> PairedLinesBand(const Mesh::Impl& mesh, const BandLoops& band) {
    std::vector<std::size_t> outerLines, innerLines;
    const auto spreadOf = [&](std::size_t at) {
        return SpreadOf(mesh.packedVertices[mesh.packedIndices[at]], band.channel);
    };
    for (std::size_t first = 0; first + 1 < mesh.packedIndices.size(); first += 2) {
        const float start = spreadOf(first), end = spreadOf(first + 1);
        if (start == band.outer && end == band.outer) outerLines.push_back(first);
        if (start == band.inner && end == band.inner) innerLines.push_back(first);
    }
    std::vector<uint32_t> indices;
    if (outerLines.size() != innerLines.size()) return indices;
    for (std::size_t k = 0; k < outerLines.size(); ++k) {
        const uint32_t* outer = &mesh.packedIndices[outerLines[k]];
        const uint32_t* inner = &mesh.packedIndices[innerLines[k]];
        indices.insert(indices.end(), {outer[0], inner[0], outer[1], inner[0], inner[1], outer[1]});
    }
    return indices;
}

// The triangles of a band subset, worked out the first time it is asked for
// (see BandSubsetFor); a mesh without the loops is reported once.
void FindBandTriangles(Mesh::Impl& mesh, const Shader::Impl& shader, int sampleStep, Mesh::Impl::SpreadSubset& subset) {
    const BandLoops& band = shader.bandOfLoops;
    subset.known = true;
    subset.uploadDirty = true;
    subset.indices.clear();
    if (mesh.circleLayout == MeshLayout::CircleLoops) {
        const std::optional<int> outer = LoopWithSpread(mesh, band.channel, band.outer);
        const std::optional<int> inner = LoopWithSpread(mesh, band.channel, band.inner);
        if (outer && inner) subset.indices = CircleDetail::BandTriangles(*outer, *inner, sampleStep);
    } else if (mesh.topology == MeshTopology::Lines) {
        subset.indices = PairedLinesBand(mesh, band);
    }
    subset.fits = !subset.indices.empty();
    // A layout its indices do not have was reported when they were
    // packed, and a mesh without the loops at the first step it was drawn at.
    const bool reported = mesh.declaredLayout != mesh.circleLayout ||
                          std::any_of(mesh.spreadSubsets.begin(), mesh.spreadSubsets.end(), [&](const auto& other) {
                              return &other != &subset && other.known && !other.fits && other.band == band;
                          });
    if (!subset.fits && !reported)
        Log::Error("Mesh \"" + mesh.name + "\": it has no loops of spreads " + SpreadText(band.outer) + " and " +
                   SpreadText(band.inner) + " for the band of shader \"" + Log::Excerpt(shader.path) +
                   "\"; it is drawn as it is");
}

// #band_of_loops: the triangles of the band between the shader's two loops:
// of a circle-loops mesh, per chord that the circle's level of detail keeps
// at `sampleStep`; of a plain line list, per pair of lines. Null when the
// mesh has no such loops, which is reported once, and the mesh is then drawn
// as it is. Not yet ready to draw (ReadySubset). Inline: see BatchKey.
inline Mesh::Impl::SpreadSubset* BandSubsetFor(Mesh::Impl& mesh, const Shader::Impl& shader, int sampleStep) {
    Mesh::Impl::SpreadSubset& subset = FindSubset(mesh, SpreadRange{}, sampleStep, shader.bandOfLoops);
    if (!subset.known) FindBandTriangles(mesh, shader, sampleStep, subset);
    return subset.fits ? &subset : nullptr;
}

// Fills the mesh's buffers when new or changed (bound only then, as subsets are).
void UploadMesh(Mesh::Impl& mesh) {
    if (!mesh.uploadDirty) return;
    Gpu::BindVertexArray(mesh.vertexArray);
    const bool sentVertices =
        Gpu::UploadBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer, mesh.packedVertices.size() * sizeof(GpuVertex),
                          mesh.packedVertices.data(), GL_STATIC_DRAW);
    const bool sentIndices =
        Gpu::UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer, mesh.packedIndices.size() * sizeof(uint32_t),
                          mesh.packedIndices.data(), GL_STATIC_DRAW);
    mesh.uploadDirty = !(sentVertices && sentIndices);
}

void StreamVertices(const GpuVertex* vertices, int count) {
    EnsureStreamBuffer();
    Gpu::BindVertexArray(pipeline.stream.vertexArray);
    Gpu::UploadBuffer(GL_ARRAY_BUFFER, pipeline.stream.vertexBuffer,
                      static_cast<std::size_t>(count) * sizeof(GpuVertex), vertices, GL_STREAM_DRAW);
}

void StreamImmediateVertices(const ImmediateVertex* vertices, int count) {
    EnsureStreamBuffer();
    Gpu::BindVertexArray(pipeline.stream.immediateVertexArray);
    Gpu::UploadBuffer(GL_ARRAY_BUFFER, pipeline.stream.vertexBuffer,
                      static_cast<std::size_t>(count) * sizeof(ImmediateVertex), vertices, GL_STREAM_DRAW);
}

void RecordImmediate(Immediate::Primitive primitive, const ImmediateGeometry& geometry) {
    DrawRecord record = PassRecord(DrawKind::Immediate);
    record.primitive = primitive;
    record.vertexCount = geometry.count;
    record.model = pipeline.matrices.modelView;
    std::vector<ImmediateVertex> vertices(static_cast<std::size_t>(geometry.count));
    geometry.Expand(0, geometry.count, vertices.data());
    record.vertices.reserve(vertices.size());
    for (const ImmediateVertex& vertex : vertices)
        record.vertices.push_back({vertex.position, vertex.uv, vertex.color});
    Capture::Record(std::move(record));
}

// Sends the joined draws made before, then binds the current pipeline.pass for a draw of its own.
void BeginOwnDraw(Shader::Impl& shader, const Placement& placement) {
    DrawBatch::Flush();
    BindPass(shader, pipeline.pass.state);
    SetBuiltins(shader, placement);
}

// Bytewise: a shape's model matrix is the identity itself, and any other is left unbounded.
bool Unmoved(const Mat4& model) { return std::memcmp(model.m.data(), kIdentity.m.data(), sizeof(kIdentity.m)) == 0; }

// Draws `count` indices of `vertexArray` with the current pipeline.pass, at once or
// joined with its neighbours. The mark of the GL draw it joined, when it can
// be joined again (RepeatableDraw), else 0.
DrawBatch::Mark DrawPass(const Placement& placement, GLenum mode, GLuint vertexArray, int count) {
    Shader::Impl& shader = *pipeline.pass.material->shader;
    if (pipeline.pass.batched) {
        RecordBuiltins(shader.batched, placement);
        const DrawBatch::Key& key =
            BatchKey(shader, {mode, vertexArray, count, placement.sampleStep}, placement.target);
        const bool unmoved = Unmoved(placement.model);
        const DrawBatch::Mark mark =
            DrawBatch::AddMeshDraw(key, shader.batched.record, unmoved ? &shader.batched.bounds : nullptr);
        return unmoved && pipeline.pass.textureCount == 0 ? mark : 0;
    }
    BeginOwnDraw(shader, placement);
    Gpu::BindVertexArray(vertexArray);
    Gpu::DrawElements(mode, count);
    return 0;
}

// Where a joined immediate draw of a `#bounds vertices` shader can change
// pixels: its positions moved by the matrix as the draw's record holds it,
// which is what the GL gets also when the material leaves it unset.
bool ImmediateBounds(Shader::Impl& shader, const DrawBatch::Streamed& streamed, DrawBatch::PixelBox& box) {
    if (shader.boundsKind != Shader::Impl::BoundsKind::Vertices) return false;
    const float* matrix = nullptr;
    if (!shader.boundsProperties.empty()) {
        const Shader::Impl::Batched::Place& place = RecordPlace(shader.batched, shader.boundsProperties[0]);
        if (place.offset < 0 || place.components != kMat4Floats) return false;
        matrix = shader.batched.record.data() + place.offset;
    }
    return DrawBatch::VertexBoundsOf(streamed.geometry.positions, streamed.count, matrix, *pipeline.pass.material,
                                     TargetWidth(), TargetHeight(), box);
}

// The part of immediate geometry drawn in run `run`'s colour by a shader that
// takes it whole (ImmediateColor): the primitives that start in the run.
DrawBatch::Streamed RunPart(const DrawBatch::Streamed& whole, int run, int perPrimitive) {
    const ImmediateGeometry& geometry = whole.geometry;
    const auto startOfPrimitive = [&](int vertex) {
        return std::min((vertex + perPrimitive - 1) / perPrimitive * perPrimitive, whole.count);
    };
    const int first = startOfPrimitive(geometry.runs[run].first);
    const int end = run + 1 < geometry.runCount ? startOfPrimitive(geometry.runs[run + 1].first) : whole.count;
    return {geometry, first, std::max(end - first, 0), whole.quads};
}

// Sends `part` as a draw of its own, in the ImmediateVertex layout.
void DrawOwnStreamed(GLenum mode, const DrawBatch::Streamed& part) {
    const int count = part.count;
    pipeline.ownVertices.resize(static_cast<std::size_t>(count));
    part.geometry.Expand(part.first, count, pipeline.ownVertices.data());
    const ImmediateVertex* submitted = pipeline.ownVertices.data();
    int submittedCount = count;
    if (part.quads) {
        pipeline.ownTriangles.resize(static_cast<std::size_t>(count / 4) * kQuadTriangleCorners.size());
        ImmediateVertex* out = pipeline.ownTriangles.data();
        for (const ImmediateVertex* quad = submitted; quad != submitted + count; quad += 4)
            for (const uint32_t corner : kQuadTriangleCorners) *out++ = quad[corner];
        submitted = pipeline.ownTriangles.data();
        submittedCount = static_cast<int>(pipeline.ownTriangles.size());
    }
    StreamImmediateVertices(submitted, submittedCount);
    Gpu::DrawArrays(mode, submittedCount);
}

// Draws immediate geometry with the current pipeline.pass, at once or joined
// with its neighbours. A shader that reads ImmediateColor gets each run of
// one colour as a draw of that colour.
void DrawStreamedPass(const Placement& placement, GLenum mode, const DrawBatch::Streamed& streamed, int perPrimitive) {
    Shader::Impl& shader = *pipeline.pass.material->shader;
    if (pipeline.pass.batched) {
        Shader::Impl::Batched& batched = shader.batched;
        RecordBuiltins(batched, placement);
        const DrawBatch::Key& key =
            BatchKey(shader, {mode, 0, 0, 0, true, batched.source.positionsOnly}, placement.target);
        const bool joinable = !batched.source.readsVertexId;
        const int recordFloats = static_cast<int>(batched.record.size());
        DrawBatch::PixelBox box;
        const bool bounded =
            !DrawBatch::JoinsLast(key, recordFloats, joinable) && ImmediateBounds(shader, streamed, box);
        if (batched.immediateColor < 0) {
            DrawBatch::AddStreamedDraw(key, batched.record, streamed, joinable, bounded ? &box : nullptr);
            return;
        }
        for (int run = 0; run < streamed.geometry.runCount; ++run) {
            const DrawBatch::Streamed part = RunPart(streamed, run, perPrimitive);
            if (part.count == 0) continue;
            RecordValue<4>(batched, batched.immediateColor, &streamed.geometry.runs[run].color.r);
            DrawBatch::AddStreamedDraw(key, batched.record, part, joinable, bounded ? &box : nullptr);
        }
        return;
    }
    BeginOwnDraw(shader, placement);
    if (shader.immediateColor < 0) {
        DrawOwnStreamed(mode, streamed);
        return;
    }
    for (int run = 0; run < streamed.geometry.runCount; ++run) {
        const DrawBatch::Streamed part = RunPart(streamed, run, perPrimitive);
        if (part.count == 0) continue;
        Gpu::UniformVector(shader.immediateColor, GL_FLOAT_VEC4, &streamed.geometry.runs[run].color.r);
        DrawOwnStreamed(mode, part);
    }
}

// Moves the last GL draw, of `mesh` with `shader`, to `subset` at `step`
// (see DrawBatch::RelevelLast); its new mark.
DrawBatch::Mark RelevelLastTo(Mesh::Impl& mesh, Shader::Impl& shader, Mesh::Impl::SpreadSubset& subset, int step) {
    ReadySubset(mesh, subset);
    return DrawBatch::RelevelLast(subset.vertexArray, static_cast<int>(subset.indices.size()),
                                  shader.batched.detailStep, shader.batched.detailTurn, step,
                                  CircleDetail::TurnOfStep(step));
}

// The band subset a draw is given at and its step.
struct BandChoice {
    Mesh::Impl::SpreadSubset* subset;
    int step;
};

// A band's chords only bound it, as each pixel takes its coverage from its
// own distance to the circle, so a finer step changes none of its pixels: a
// draw that would wait apart from the GL draw before it only for their steps
// takes that draw's step when it is finer, or gives it its own.
BandChoice JoinedBand(Mesh::Impl& mesh, Shader::Impl& shader, Mesh::Impl::SpreadSubset& own, int ownStep,
                      const DrawTarget& target) {
    Shader::Impl::Batched& batched = shader.batched;
    const int waitingStep = DrawBatch::LastDetailStep(batched.program);
    if (waitingStep <= 0 || waitingStep == ownStep) return {&own, ownStep};
    // Drawn already, so ready.
    Mesh::Impl::SpreadSubset* waiting = BandSubsetFor(mesh, shader, waitingStep);
    if (!waiting) return {&own, ownStep};
    const DrawBatch::Key& key =
        BatchKey(shader, {GL_TRIANGLES, waiting->vertexArray, static_cast<int>(waiting->indices.size()), waitingStep},
                 target);
    if (!DrawBatch::JoinsLast(key, static_cast<int>(batched.record.size()), true)) return {&own, ownStep};
    if (waitingStep < ownStep) return {waiting, waitingStep};
    RelevelLastTo(mesh, shader, own, ownStep);
    return {&own, ownStep};
}

// Whether the current pass's draw of `mesh` repeats the last RepeatableDraw:
// it is then added to the same GL draw. A band whose own step differs joins
// at the finer one, as JoinedBand would have it.
bool JoinsAgain(Mesh::Impl& mesh, const Mat4& model, const DrawTarget& target, int ownStep) {
    RepeatableDraw& last = pipeline.repeatable;
    Shader::Impl& shader = *pipeline.pass.material->shader;
    if (!DrawBatch::Holds(last.mark) || last.mesh != &mesh || last.shader != &shader ||
        last.program != shader.batched.program || last.shaderGeneration != shader.generation ||
        !pipeline.pass.batched || pipeline.pass.textureCount != 0 || last.blend != pipeline.pass.state.blend ||
        last.target.framebuffer != target.framebuffer || last.target.width != target.width ||
        last.target.height != target.height || !Unmoved(model))
        return false;
    Shader::Impl::Batched& batched = shader.batched;
    DrawBatch::Mark mark = last.mark;
    int indicesDrawn = last.indicesDrawn;
    if (ownStep != last.ownStep) {
        Mesh::Impl::SpreadSubset* own = last.joinsFiner ? BandSubsetFor(mesh, shader, ownStep) : nullptr;
        if (!own) return false;
        indicesDrawn = static_cast<int>(own->indices.size());
        if (ownStep < last.step) {
            mark = RelevelLastTo(mesh, shader, *own, ownStep);
            last.step = ownStep;
            // The record keeps the built-in values of the draw before, but for the step.
            const float step = static_cast<float>(ownStep);
            RecordValue<1>(batched, batched.detailStep, &step);
            RecordValue<2>(batched, batched.detailTurn, CircleDetail::TurnOfStep(ownStep).data());
        }
    }
    last.mark = DrawBatch::AddAgain(mark, batched.record, &batched.bounds);
    last.ownStep = ownStep;
    last.indicesDrawn = indicesDrawn;
    return last.mark != 0;
}

// Gives the GL what of the mesh the current pass can show (unless `toGl` is
// false, for a draw that another already drew); the number of indices that
// the draw's own level of detail gives, joined at another or not.
int SubmitMesh(Mesh::Impl& mesh, const Mat4& model, bool toGl) {
    Shader::Impl& shader = *pipeline.pass.material->shader;
    EnsureMeshBuffers(mesh);
    UploadMesh(mesh);
    // A mesh of neither unit-circle layout is drawn whole, its DetailStep 1.
    const bool detailed = shader.detailRadius >= 0 && mesh.circleLayout != MeshLayout::Plain;
    DrawTarget target;
    FindTarget(target);
    const int ownStep = detailed ? CircleSampleStep(shader, *pipeline.pass.material, target.height) : 1;
    RepeatableDraw& repeatable = pipeline.repeatable;
    if (toGl && JoinsAgain(mesh, model, target, ownStep)) return repeatable.indicesDrawn;
    repeatable.mark = 0;
    // Draws the geometry, and keeps what the next draw needs to repeat it.
    const auto draw = [&](const Placement& placement, GLenum mode, GLuint vertexArray, int count, int indicesDrawn,
                          bool joinsFiner) {
        if (count > 0 && toGl) repeatable.mark = DrawPass(placement, mode, vertexArray, count);
        if (repeatable.mark == 0) return indicesDrawn;
        repeatable.mesh = &mesh;
        repeatable.shader = &shader;
        repeatable.program = shader.batched.program;
        repeatable.shaderGeneration = shader.generation;
        repeatable.blend = pipeline.pass.state.blend;
        // Field by field, as FindTarget stored them: a whole copy would load
        // them across their stores before these have reached the cache.
        repeatable.target.framebuffer = target.framebuffer;
        repeatable.target.width = target.width;
        repeatable.target.height = target.height;
        repeatable.ownStep = ownStep;
        repeatable.joinsFiner = joinsFiner;
        repeatable.step = placement.sampleStep;
        repeatable.indicesDrawn = indicesDrawn;
        return indicesDrawn;
    };
    if (shader.bandOfLoops.declared) {
        if (Mesh::Impl::SpreadSubset* own = BandSubsetFor(mesh, shader, ownStep)) {
            const bool joinsFiner = toGl && detailed && pipeline.pass.batched;
            const BandChoice band =
                joinsFiner ? JoinedBand(mesh, shader, *own, ownStep, target) : BandChoice{own, ownStep};
            if (toGl) ReadySubset(mesh, *band.subset);
            return draw({model, kIdentity, kIdentity, band.step, target}, GL_TRIANGLES, band.subset->vertexArray,
                        static_cast<int>(band.subset->indices.size()), static_cast<int>(own->indices.size()),
                        joinsFiner);
        }
    }
    const Placement placement{model, kIdentity, kIdentity, ownStep, target};
    const GLenum mode = MeshMode(mesh.topology);
    if (!shader.spreadWithin.limited && !detailed) {
        const int count = static_cast<int>(mesh.packedIndices.size());
        return draw(placement, mode, mesh.vertexArray, count, count, false);
    }
    const Mesh::Impl::SpreadSubset& subset = SpreadSubsetFor(mesh, shader.spreadWithin, ownStep);
    const int count = static_cast<int>(subset.indices.size());
    return draw(placement, mode, subset.vertexArray, count, count, false);
}

void HoldPassMaterial(const std::shared_ptr<Material::Impl>& material) {
    std::array<std::shared_ptr<Material::Impl>, 2>& held = pipeline.pass.held;
    if (held[0] != material) {
        if (held[1] != material) held[1] = material;
        std::swap(held[0], held[1]);
    }
    pipeline.pass.material = held[0].get();
}

int ComponentsOf(PropertyKind kind) {
    switch (kind) {
        case PropertyKind::Float: return 1;
        case PropertyKind::Color:
        case PropertyKind::Vector: return 4;
        case PropertyKind::Matrix: return 16;
        case PropertyKind::Texture: return 0;
    }
    return 0;
}

// Whether the current pass's draw under `model` is the next one that the
// last draw already drew (#holds_outlines): of the outline shader, its size
// the next held size, every other property as the holder's (a matrix the
// holder has not, the identity); it is then taken off the held ones.
bool TakeHeldOutline(const Mat4& model) {
    HeldOutlines& held = pipeline.held;
    if (held.sizes.empty()) return false;
    const Material::Impl& outline = *pipeline.pass.material;
    const Material::Impl& holder = *held.holder;
    const Shader::Impl& holderShader = *holder.shader;
    bool matches = outline.shader->path == holderShader.heldOutlineShader && model.m == held.model.m;
    std::optional<float> size;
    for (const MaterialProperty& property : outline.properties) {
        if (!matches) break;
        if (property.id == holderShader.heldOutlineSize && property.kind == PropertyKind::Float) {
            size = property.value[0];
            continue;
        }
        const MaterialProperty* same = holder.Find(property.id);
        const int components = ComponentsOf(property.kind);
        if (same)
            matches = same->kind == property.kind && components > 0 &&
                      std::equal(property.value.begin(), property.value.begin() + components, same->value.begin());
        else
            matches = property.kind == PropertyKind::Matrix && property.value == kIdentity.m;
    }
    if (!matches || size != held.sizes.front()) {
        held.sizes.clear();
        return false;
    }
    held.sizes.erase(held.sizes.begin());
    return true;
}

// After a mesh draw that was not held: the outlines it holds, if it drew.
void HoldOutlinesOf(bool drawn, const Mat4& model) {
    HeldOutlines& held = pipeline.held;
    held.sizes.clear();
    const Shader::Impl* shader = pipeline.pass.material ? pipeline.pass.material->shader.get() : nullptr;
    if (!drawn || !shader || shader->heldOutlineShader.empty()) return;
    const Material::Impl& material = *pipeline.pass.material;
    for (const PropertyId radius : shader->heldOutlineRadii)
        if (const MaterialProperty* value = material.Find(radius)) held.sizes.push_back(value->value[0]);
    if (held.holder.get() != pipeline.pass.material) held.holder = pipeline.pass.held[0];
    held.model = model;
}

}  // namespace

void SetBatching(bool enabled) {
    DrawBatch::Flush();
    pipeline.batching = enabled;
}

bool Batching() { return pipeline.batching; }

void BeginFrame() {
    pipeline.held.sizes.clear();
    pipeline.repeatable.mark = 0;
    pipeline.target.reset();
    pipeline.pass.material = nullptr;
    for (std::shared_ptr<Material::Impl>& held : pipeline.pass.held) held.reset();
    pipeline.pass.usable = false;
    pipeline.pass.alphaSkipped = false;
    pipeline.pass.textureCount = 0;
    pipeline.pass.captured.clear();
    pipeline.matrices = MatrixPair();
    pipeline.matrixStack.clear();
}

void SetTarget(std::shared_ptr<RenderTexture::Impl> newTarget) {
    pipeline.held.sizes.clear();
    pipeline.repeatable.mark = 0;
    pipeline.target = std::move(newTarget);
}

const std::shared_ptr<RenderTexture::Impl>& Target() { return pipeline.target; }

int TargetWidth() {
    return pipeline.target && pipeline.target->Alive() ? pipeline.target->width : Render::ScreenWidth();
}

int TargetHeight() {
    return pipeline.target && pipeline.target->Alive() ? pipeline.target->height : Render::ScreenHeight();
}

const std::string& TargetName() {
    return pipeline.target && pipeline.target->Alive() ? pipeline.target->captureName : kScreenTargetName;
}

bool SetPass(const std::shared_ptr<Material::Impl>& material) {
    HoldPassMaterial(material);
    pipeline.pass.textureCount = 0;
    Shader::Impl* shader = material->shader.get();
    pipeline.pass.usable = material->Alive() && shader && shader->Alive();
    pipeline.pass.alphaSkipped = false;
    pipeline.pass.batched = false;
    if (shader) pipeline.pass.state = shader->state;
    if (Capture::Enabled()) CaptureProperties(*material);
    if (!pipeline.pass.usable) return false;

    if (shader->alphaFrom >= 0) {
        const MaterialProperty* alphaSource = material->Find(shader->alphaFrom);
        pipeline.pass.alphaSkipped = !alphaSource || !(alphaSource->value[3] > 0.0f);
        if (pipeline.pass.alphaSkipped) return true;
    }
    if (shader->opaqueFrom >= 0) {
        // Blending an opaque pixel gives the pixel itself, and costs a
        // software rasteriser a read of every pixel under it. An alpha above 1
        // is opaque too (the colour buffer clamps it), as for the GUI's tint.
        const MaterialProperty* opaqueSource = material->Find(shader->opaqueFrom);
        if (opaqueSource && opaqueSource->value[3] >= 1.0f) pipeline.pass.state.blend = false;
    }
    pipeline.pass.batched = pipeline.batching && shader->batched.program != 0;
    if (!pipeline.pass.batched) Gpu::UseProgram(shader->program);
    UploadProperties(*shader, *material);
    return true;
}

void DrawMesh(Mesh::Impl* mesh, const Mat4& model) {
    const bool meshAlive = mesh && mesh->Alive();
    if (meshAlive && mesh->packDirty) {
        // Joined draws of the mesh read its buffers as they were.
        DrawBatch::Flush();
        PackMesh(*mesh);
    }
    const bool drawable = PassDrawable() && meshAlive && mesh->packValid && !mesh->packedIndices.empty();
    // An outline that the draw before already drew reaches no GL, but is recorded as drawn.
    const bool held = drawable && TakeHeldOutline(model);
    const int indicesDrawn = drawable ? SubmitMesh(*mesh, model, !held) : 0;
    if (!held) HoldOutlinesOf(drawable, model);
    if (!Capture::Enabled()) return;
    DrawRecord record = PassRecord(DrawKind::Mesh);
    if (mesh) {
        record.meshName = mesh->name;
        record.topology = mesh->topology;
        record.vertexCount = static_cast<int>(mesh->positions.size());
    }
    record.model = model;
    record.skipped = !drawable;
    record.indicesDrawn = indicesDrawn;
    Capture::Record(std::move(record));
}

void Warm(Shader::Impl& shader) {
    if (!Gpu::Submitting() || !shader.Alive()) return;
    // An empty scissor box keeps every pixel, whatever the vertex stage makes
    // of the corners (it may place them by gl_VertexID).
    const std::array<GpuVertex, 3> nowhere{};
    const auto warmIn = [&](const RenderState& state) {
        BindTarget();
        if (shader.batched.program != 0) DrawBatch::Warm(shader.batched.program, state);
        BindPass(shader, state);
        Gpu::EnableScissor(0, 0, 0, 0);
        StreamVertices(nowhere.data(), static_cast<int>(nowhere.size()));
        Gpu::DrawArrays(GL_TRIANGLES, 3);
        Gpu::DrawArrays(GL_LINES, 2);
        Gpu::DisableScissor();
    };
    warmIn(shader.state);
    // A shader that may draw without blending, in that state too.
    if (shader.opaqueFrom >= 0 && shader.state.blend) {
        RenderState opaque = shader.state;
        opaque.blend = false;
        warmIn(opaque);
    }
}

Mat4& ModelView() { return pipeline.matrices.modelView; }

Mat4& Projection() { return pipeline.matrices.projection; }

void PushMatrices() {
    if (pipeline.matrixStack.size() == kMatrixStackDepth) {
        Log::Error("Immediate::PushMatrix: the matrix stack is full (" + std::to_string(kMatrixStackDepth) +
                   " levels); the push is ignored");
        return;
    }
    pipeline.matrixStack.push_back(pipeline.matrices);
}

void PopMatrices() {
    if (pipeline.matrixStack.empty()) {
        Log::Error("Immediate::PopMatrix: the matrix stack is empty; the pop is ignored");
        return;
    }
    pipeline.matrices = pipeline.matrixStack.back();
    pipeline.matrixStack.pop_back();
}

void DrawImmediate(Immediate::Primitive primitive, const ImmediateGeometry& geometry) {
    pipeline.held.sizes.clear();
    if (Capture::Enabled()) RecordImmediate(primitive, geometry);
    const int count = geometry.count;
    if (!PassDrawable() || count == 0) return;

    GLenum mode = GL_TRIANGLES;
    int perPrimitive = 3;
    switch (primitive) {
        case Immediate::Primitive::Lines:
            mode = GL_LINES;
            perPrimitive = 2;
            break;
        case Immediate::Primitive::Triangles: break;
        case Immediate::Primitive::Quads: perPrimitive = 4; break;
    }
    const int whole = count - count % perPrimitive;
    if (whole == 0) return;

    const DrawBatch::Streamed streamed{geometry, 0, whole, primitive == Immediate::Primitive::Quads};
    DrawTarget target;
    FindTarget(target);
    DrawStreamedPass({kIdentity, pipeline.matrices.modelView, pipeline.matrices.projection, 0, target}, mode, streamed,
                     perPrimitive);
}

void DrawGuiTriangles(Shader::Impl& guiShader, GLuint texture, const GpuVertex* vertices, int count,
                      const ClipRect* clip, bool opaque) {
    pipeline.held.sizes.clear();
    if (count == 0) return;
    DrawBatch::Flush();
    const int width = TargetWidth();
    const int height = TargetHeight();
    BindTarget();
    RenderState state = guiShader.state;
    if (opaque) state.blend = false;
    Gpu::ApplyRenderState(state);
    if (clip) {
        // GL counts scissor rows from the bottom.
        const int left = static_cast<int>(std::floor(clip->x));
        const int top = static_cast<int>(std::floor(clip->y));
        const int right = static_cast<int>(std::ceil(clip->x + clip->width));
        const int bottom = static_cast<int>(std::ceil(clip->y + clip->height));
        Gpu::EnableScissor(left, height - bottom, std::max(0, right - left), std::max(0, bottom - top));
    } else {
        Gpu::DisableScissor();
    }
    Gpu::UseProgram(guiShader.program);
    Gpu::BindTexture(0, texture);
    const Mat4 pixels = Mat4::Ortho(0, static_cast<float>(width), static_cast<float>(height), 0, -1, 1);
    SetBuiltinMatrices(guiShader, kIdentity, kIdentity, pixels);
    StreamVertices(vertices, count);
    Gpu::DrawArrays(GL_TRIANGLES, count);
}

void FillTarget(const ColorF& color) {
    pipeline.held.sizes.clear();
    DrawBatch::Flush();
    BindTarget();
    Gpu::ClearColor(color.r, color.g, color.b, color.a);
}

}  // namespace Pipeline
}  // namespace Platform
