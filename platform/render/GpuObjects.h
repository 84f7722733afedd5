#pragma once
// What the public handles (Texture, Mesh, Shader, Material, RenderTexture)
// hold: their CPU data and GL objects. Shared by the handles' code
// (Texture.cpp, Mesh.cpp, Material.cpp, Graphics.cpp, Gui.cpp) and the GL
// side (GpuObjects.cpp, ShaderProgram.cpp, Pipeline.cpp); outside the
// platform only the PNG fuzz target includes it, for the decoder declared here.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Graphics.h"
#include "platform/core/Material.h"
#include "platform/core/Mesh.h"
#include "platform/core/Texture.h"
#include "platform/render/BatchedShader.h"
#include "platform/render/CircleDetail.h"
#include "platform/render/GL.h"
#include "platform/render/GpuResident.h"
#include "platform/render/RenderState.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderFile.h"

namespace Platform {

// A GL object made under an older generation went with the context it lived in.
inline bool IsCurrentGeneration(int generation) { return Render::Initialized() && generation == Render::Generation(); }

inline int IndicesPerPrimitive(MeshTopology topology) {
    switch (topology) {
        case MeshTopology::Lines: return 2;
        case MeshTopology::Quads: return 4;
        case MeshTopology::Triangles: return 3;
    }
    return 3;
}

// A quad's two triangles, by its corners in loop order.
inline constexpr std::array<uint32_t, 6> kQuadTriangleCorners{0, 1, 2, 0, 2, 3};

// One vertex as the GPU reads it, for meshes and streamed geometry alike.
struct GpuVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    ColorF color;
};

// The vertex inputs every shader may declare, bound to fixed locations before
// linking, and where each lies in a GpuVertex.
struct VertexAttribute {
    GLuint location;
    const char* name;
    GLint components;
    std::size_t offset;
};
inline constexpr VertexAttribute kVertexAttributes[] = {
    {0, "aPosition", 3, offsetof(GpuVertex, position)},
    {1, "aNormal", 3, offsetof(GpuVertex, normal)},
    {2, "aTexCoord", 2, offsetof(GpuVertex, uv)},
    {3, "aColor", 4, offsetof(GpuVertex, color)},
};

// One immediate-mode vertex as its streamed draws send it: no normal, which
// the shader's aNormal then reads as (0, 0, 0).
struct ImmediateVertex {
    Vec3 position;
    Vec2 uv;
    ColorF color;
};
inline constexpr VertexAttribute kImmediateAttributes[] = {
    {0, "aPosition", 3, offsetof(ImmediateVertex, position)},
    {2, "aTexCoord", 2, offsetof(ImmediateVertex, uv)},
    {3, "aColor", 4, offsetof(ImmediateVertex, color)},
};
// A joined immediate vertex of a shader that reads no vertex input but its
// position (BatchedSource::positionsOnly): the position alone, so that a
// draw's positions join in one copy; its record number comes from a buffer
// of its own, as for ImmediateVertex.
inline constexpr VertexAttribute kPositionAttributes[] = {
    {0, "aPosition", 3, 0},
};
static_assert(sizeof(Vec3) == 3 * sizeof(float), "positions are copied as they lie");
// A streamed vertex's draw in its GL draw, which the shader reads as a float:
// two bytes hold every draw a block's records can hold.
using RecordNumber = uint16_t;
inline constexpr GLenum kRecordNumberType = GL_UNSIGNED_SHORT;
static_assert(kBatchBlockSlots <= 65536, "every record's number fits");

// Immediate geometry as the immediate mode keeps it: the positions, and the
// texture coordinate and colour of each run of vertices that share them
// (run r from its `first` vertex to the next run's), so that a fill in one
// colour is its positions alone.
struct ImmediateRun {
    int first;
    Vec2 uv;
    ColorF color;
};
struct ImmediateGeometry {
    const Vec3* positions;
    int count;
    const ImmediateRun* runs;
    int runCount;

    // The `count` vertices from vertex `first` whole, into `out`.
    void Expand(int first, int count, ImmediateVertex* out) const {
        const int last = first + count;
        for (int run = 0; run < runCount; ++run) {
            const int begin = std::max(runs[run].first, first);
            const int end = run + 1 < runCount ? std::min(runs[run + 1].first, last) : last;
            const Vec2 uv = runs[run].uv;
            const ColorF color = runs[run].color;
            for (int vertex = begin; vertex < end; ++vertex) *out++ = {positions[vertex], uv, color};
        }
    }
};

struct Texture::Impl : GpuResident {
    GLuint id = 0;
    int generation = -1;
    int width = 0;
    int height = 0;
    std::string path;              // resource path, "" for textures made at run time
    std::string captureName;       // how frame captures name it
    std::vector<uint32_t> texels;  // bottom row first, bytes R,G,B,A
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    // What the texels' alpha was at the last upload, so draws can skip
    // blending and transparent margins: whether every texel is opaque, and the
    // box of texels that are not fully transparent (columns and rows, row 0 at
    // the bottom, ends exclusive; empty when all are). A texture without
    // texels (a render target's colour) is known as neither and drawn whole.
    struct TexelBox {
        int left = 0, bottom = 0, right = 0, top = 0;
        bool Empty() const { return right <= left || top <= bottom; }
    };
    bool coverageKnown = false;
    bool opaque = false;
    TexelBox visible;

    ~Impl() override;
    bool Alive() const { return id != 0 && IsCurrentGeneration(generation); }
    // Makes the GL texture when there is none yet and uploads the texels.
    void Upload();
    // Finds `opaque` and `visible` from the texels.
    void MeasureCoverage();
    void ApplySampling();
    void Release();
    void ForgetGpuObjects() override { id = 0; }
    // From the kept texels; a render target's colour texture has none and is
    // remade by its target.
    bool RemakeGpuObjects(std::string& error) override;
};

// A PNG file's bytes as texels, bottom row first; null, with why in `error`,
// for a malformed file or one larger than `maxSide` a side or than the texels
// a picture may have (known from its header, before decoding).
std::shared_ptr<Texture::Impl> DecodePng(const std::string& bytes, int maxSide, std::string& error);

struct Shader::Impl : GpuResident {
    std::string path;
    ShaderFile source;  // kept to build the program again under a new context
    GLuint program = 0;
    int generation = -1;
    RenderState state;
    PropertyId alphaFrom = -1;   // colour property whose alpha scales the output, or -1
    PropertyId opaqueFrom = -1;  // colour property whose alpha 1 makes the output opaque, or -1
    SpreadRange spreadWithin;
    BandLoops bandOfLoops;  // #band_of_loops: circle loops drawn as a band of triangles
    // #circle_detail: the radius and matrix properties (-1 when not declared,
    // the matrix also when the circle is unscaled) and the chords' largest
    // sagitta; the locations of DetailStep and DetailTurn.
    PropertyId detailRadius = -1;
    PropertyId detailMatrix = -1;
    float detailSagittaPixels = 0;
    // The steps of the last two radii in pixels that were drawn, the newer
    // first: the two arcs of a slice or the rims of a ring take turns.
    struct RecentStep {
        float radiusPixels = -1;
        int step = 1;
    };
    std::array<RecentStep, 2> recentSteps;
    GLint detailStep = -1;
    GLint detailTurn = -1;
    // #holds_outlines: the outline shader whose draws this one's already
    // hold, its size property, and this shader's properties giving each
    // held outline's size (an empty path when not declared).
    std::string heldOutlineShader;
    PropertyId heldOutlineSize = -1;
    std::vector<PropertyId> heldOutlineRadii;
    // #bounds: the kind and its properties; the draws' x scale and band
    // width come from Aspect and AliasDistance where the material has them.
    enum class BoundsKind { None, Circle, Box, Segment, Vertices };
    BoundsKind boundsKind = BoundsKind::None;
    std::vector<PropertyId> boundsProperties;
    GLint modelMatrix = -1;
    GLint modelViewMatrix = -1;
    GLint projectionMatrix = -1;
    GLint screenSize = -1;
    GLint immediateColor = -1;
    // Where a property's value goes: the uniform of its name, and that
    // uniform's GLSL type.
    struct Uniform {
        GLint location = kUnqueried;
        GLenum type = 0;
    };
    static constexpr GLint kUnqueried = -2;
    std::vector<Uniform> uniforms;  // by PropertyId, looked up on first use

    // The instanced program that joins neighbouring draws (BatchedShader.h);
    // program 0 when the shader cannot be batched, and its draws go one by one.
    struct Batched {
        GLuint program = 0;
        BatchedSource source;
        // The value each uniform has now, as a program keeps its uniforms from
        // draw to draw; each draw's record is a copy.
        std::vector<float> record;
        // Where a property's value goes in the record, by PropertyId: offset
        // kUnplaced until first asked, -1 when the record has no such uniform.
        static constexpr int kUnplaced = -2;
        struct Place {
            int offset = kUnplaced;
            int components = 0;
        };
        std::vector<Place> placeByProperty;
        // The built-in uniforms' offsets, -1 when the shader has none.
        int modelMatrix = -1;
        int modelViewMatrix = -1;
        int projectionMatrix = -1;
        int screenSize = -1;
        int detailStep = -1;
        int detailTurn = -1;
        int immediateColor = -1;
        // Sampler uniforms of the instanced program, by PropertyId (-1: none).
        std::vector<GLint> samplerByProperty;
        // The plain program's uniform of each record value: a GL draw that
        // carries one draw alone goes through the plain program, whose vertex
        // stage reads no record.
        struct PlainUniform {
            GLint location;
            int offset;
            int components;
        };
        std::vector<PlainUniform> plainUniforms;
        // Where the #bounds values, Aspect and AliasDistance lie in the record
        // (offset -1: not in it), so that a waiting draw's box can be found
        // from its record when a later draw asks for it.
        struct BoundsPlaces {
            BoundsKind kind = BoundsKind::None;
            std::vector<Place> properties;
            int aspect = -1;
            int aliasDistance = -1;
        };
        BoundsPlaces bounds;
    };
    Batched batched;

    ~Impl() override;
    bool Alive() const { return program != 0 && IsCurrentGeneration(generation); }
    void ForgetGpuObjects() override {
        program = 0;
        uniforms.clear();  // locations belong to the program
        batched.program = 0;
        batched.samplerByProperty.clear();
    }
    bool RemakeGpuObjects(std::string& error) override;
    // The uniform for a property of `kind`; location -1 when the program has
    // none of that name, or (reported once) one of a type the kind cannot fill.
    // Every pass asks for each property, so the known case stays inline.
    const Uniform& UniformFor(PropertyId id, PropertyKind kind) {
        const auto index = static_cast<std::size_t>(id);
        if (id >= 0 && index < uniforms.size() && uniforms[index].location != kUnqueried) return uniforms[index];
        return QueryUniform(id, kind);
    }
    const Uniform& QueryUniform(PropertyId id, PropertyKind kind);
};

struct MaterialProperty {
    PropertyId id = -1;
    PropertyKind kind = PropertyKind::Float;
    std::array<float, 16> value{};
    Texture texture;
};

struct Material::Impl {
    std::shared_ptr<Shader::Impl> shader;  // null when made from an empty shader
    std::string shaderPath;
    std::vector<MaterialProperty> properties;
    // Where each property id's slot is in `properties` (-1: none yet), so a
    // set finds its slot at once.
    std::vector<int> slotById;
    int generation = -1;
    bool destroyed = false;
    // Where a batched pass puts each property: worked out at the first such
    // pass after a slot is added or changes kind, for one build of the
    // shader, so that a pass copies values without looking them up.
    // The values are kept apart by their size in floats, so that each is
    // copied at a size the compiler knows.
    struct RecordCopy {
        const float* from;  // the slot's value
        int offset;         // in the shader's record
        int components;     // floats copied
    };
    struct TextureUse {
        int slot;  // in `properties`
        GLint plainLocation;
    };
    struct RecordPlan {
        std::vector<RecordCopy> floats, fours, matrices, others;
        std::vector<TextureUse> textures;  // in the order of their slots, which gives their units
        void clear() {
            for (std::vector<RecordCopy>* copies : {&floats, &fours, &matrices, &others}) copies->clear();
            textures.clear();
        }
    };
    RecordPlan recordPlan;
    bool recordPlanStale = true;
    // The build of the shader the plan was made for: its batched program and generation.
    GLuint recordPlanProgram = 0;
    int recordPlanGeneration = -1;

    bool Alive() const { return !destroyed && generation == Render::Generation(); }
    // The index in `properties` of `id`'s slot, or -1.
    int SlotIndex(PropertyId id) const {
        const auto index = static_cast<std::size_t>(id);
        return id < 0 || index >= slotById.size() ? -1 : slotById[index];
    }
    const MaterialProperty* Find(PropertyId id) const {
        const int slot = SlotIndex(id);
        return slot < 0 ? nullptr : &properties[static_cast<std::size_t>(slot)];
    }
};

struct Mesh::Impl : GpuResident {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<ColorF> colors;
    std::vector<int> indices;
    MeshTopology topology = MeshTopology::Triangles;
    int generation = -1;
    bool destroyed = false;

    // What the GPU gets: packed at the first draw after a change, sent when
    // submission is on; kept so a change of the submission switch needs no repack.
    bool packDirty = true;
    bool uploadDirty = true;
    bool packValid = false;  // false when the indices point outside the vertices
    std::vector<GpuVertex> packedVertices;
    std::vector<uint32_t> packedIndices;
    // The layout its builder declared, and the one its draws act on: the
    // same once the packed indices are found to match, else Plain.
    MeshLayout declaredLayout = MeshLayout::Plain;
    MeshLayout circleLayout = MeshLayout::Plain;
    // The packed indices of the primitives that have a vertex within a
    // shader's spread range, in an index buffer of their own: made at the
    // first draw with that range, so the driver never sees the others.
    struct SpreadSubset {
        SpreadRange range;
        int sampleStep = 1;  // every sampleStep-th circle sample, for a #circle_detail shader
        // Triangles of the band between two loops (#band_of_loops) instead of
        // lines, when declared; `fits` false when the mesh has no such loops
        // (drawn as it is).
        BandLoops band;
        bool fits = true;
        bool known = false;
        bool uploadDirty = true;
        std::vector<uint32_t> indices;
        GLuint vertexArray = 0;
        GLuint indexBuffer = 0;
    };
    std::vector<SpreadSubset> spreadSubsets;  // one per range and step drawn with
    // The subsets of the range and band asked for last, by step (their index
    // in spreadSubsets, -1 for none yet): the draws of a shape at several
    // levels of detail find theirs without a search.
    SpreadRange indexedRange;
    BandLoops indexedBand;
    std::vector<int> subsetByStep;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;

    ~Impl() override;
    bool Alive() const { return !destroyed && generation == Render::Generation(); }
    void ReleaseGpu();
    void ForgetGpuObjects() override {
        vertexArray = vertexBuffer = indexBuffer = 0;
        for (SpreadSubset& subset : spreadSubsets) subset.vertexArray = subset.indexBuffer = 0;
        uploadDirty = true;
    }
    // The next draw makes and fills the buffers from the packed vertices.
    bool RemakeGpuObjects(std::string&) override { return true; }
};

struct RenderTexture::Impl : GpuResident {
    int id = 0;
    int width = 0;
    int height = 0;
    int generation = -1;
    GLuint framebuffer = 0;
    GLuint depthBuffer = 0;
    Texture color;
    std::string captureName;
    bool released = false;

    ~Impl() override;
    bool Alive() const { return framebuffer != 0 && IsCurrentGeneration(generation); }
    void Release();
    void ForgetGpuObjects() override;
    // Its pixels went with the context: it comes back cleared, as when made.
    bool RemakeGpuObjects(std::string& error) override;
};

}  // namespace Platform
