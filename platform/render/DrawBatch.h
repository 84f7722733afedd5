#pragma once
// Joins neighbouring draws into one GL draw. A draw whose shader has an
// instanced form (BatchedShader.h) waits here with its uniform values as a
// record; the next draw with the same program, geometry, textures, render
// state and target adds its record to the same GL draw, any other sends the
// waiting one first. Draw order is kept, so blending stays as it was: GL
// draws instances, and a draw's vertices, in order. One exception keeps the
// pictures the same: a draw whose pixels lie apart from every draw of the
// waiting GL draw may join the one before it (a disc's fill passing its
// neighbour's outline), as draws that share no pixel blend the same in
// either order.
#include <array>
#include <cstdint>

#include "platform/render/GpuObjects.h"

namespace Platform {
namespace DrawBatch {

constexpr int kMaxTextures = 8;

// What must be the same for two draws to join.
struct Key {
    GLuint program = 0;
    GLuint vertexArray = 0;  // mesh draws; 0 for streamed vertices
    GLenum mode = GL_TRIANGLES;
    int indexCount = 0;  // mesh draws
    // The circle's level of detail (step) the index list shows, 0 for none;
    // the index list stands for it, so not compared.
    int detailStep = 0;
    bool streamed = false;
    bool positionsOnly = false;  // streamed vertices as bare positions (see BatchedSource)
    RenderState state;
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;
    int textureCount = 0;
    std::array<GLuint, kMaxTextures> textures{};
    std::array<GLint, kMaxTextures> samplers{};  // the instanced program's sampler of each unit
    // The same shader's plain program, for a GL draw of one draw alone; set
    // with the instanced program, so not compared.
    GLuint plainProgram = 0;
    const std::vector<Shader::Impl::Batched::PlainUniform>* plainUniforms = nullptr;
    std::array<GLint, kMaxTextures> plainSamplers{};
};
bool operator==(const Key& a, const Key& b);

// A box in pixels of the target that holds every pixel a draw can change.
struct PixelBox {
    float left, bottom, right, top;
    bool Overlaps(const PixelBox& other) const {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
};

using BoundsPlaces = Shader::Impl::Batched::BoundsPlaces;

// Where a draw with `record` can change pixels of a target of that size,
// from its shader's #bounds and the record's values (x scaled by its
// Aspect, widened by its AliasDistance band); false when that is not known.
bool BoundsOf(const BoundsPlaces& bounds, const float* record, int targetWidth, int targetHeight, PixelBox& box);

// Where an immediate draw of a shader with `#bounds vertices` can change
// pixels: the box of its `count` positions moved by `matrix` (16 floats, by
// columns; null for none; one whose last value is 0 is unset, the identity),
// then mapped as BoundsOf maps a shape's; false for a projective matrix.
bool VertexBoundsOf(const Vec3* positions, int count, const float* matrix, const Material::Impl& material,
                    int targetWidth, int targetHeight, PixelBox& box);

// Whether a draw of `key` with a record of `recordFloats` joins the last GL
// draw, where its bounds do not matter: they are worked out only otherwise.
bool JoinsLast(const Key& key, int recordFloats, bool joinable);

// The circle's level of detail (Key::detailStep) of the last GL draw, when
// it holds draws of `program`; 0 otherwise.
int LastDetailStep(GLuint program);

// Stands for the last GL draw as it was when a draw was added to it; 0 for none.
using Mark = std::uint64_t;

// One mesh draw: its index buffer drawn once more with `record`; `bounds`
// where its shader's #bounds values lie in the record, null when where it
// draws is not known. Its box is found only when a draw asks whether it may
// pass it (or when it does not join the last GL draw). The mark of the last
// GL draw when the draw joined it, else 0.
Mark AddMeshDraw(const Key& key, const std::vector<float>& record, const BoundsPlaces* bounds);
// Whether nothing was added to, sent or moved in any GL draw since `mark`.
bool Holds(Mark mark);
// Moves the last GL draw's draws to another level of detail of their mesh:
// its index list (`vertexArray`, `indexCount`) at `step`, and each record's
// DetailStep and DetailTurn (at offsets of -1 where the shader has none).
// The last GL draw's new mark.
Mark RelevelLast(GLuint vertexArray, int indexCount, int stepOffset, int turnOffset, int step,
                 const std::array<float, 2>& turn);
// Adds a draw of the same key and bounds as the draw whose mark is `mark` to
// the same GL draw, when nothing was added to, sent or moved in any GL draw
// since and it has room: the new mark, else 0 (then add it with AddMeshDraw).
Mark AddAgain(Mark mark, const std::vector<float>& record, const BoundsPlaces* bounds);
// Immediate geometry whose `count` vertices from vertex `first` make whole
// primitives, quads (four vertices each, drawn as two triangles) or the key's
// mode's own.
struct Streamed {
    ImmediateGeometry geometry;
    int first;
    int count;
    bool quads;
};
// One streamed draw with `record`; `joinable` false when the shader counts
// vertices from the start of its GL draw; `bounds` as for mesh draws (a draw
// that joins the last GL draw is taken as reaching anywhere without them).
void AddStreamedDraw(const Key& key, const std::vector<float>& record, const Streamed& streamed, bool joinable,
                     const PixelBox* bounds);

// Room for `count` positions of immediate geometry being built, past the
// last GL draw's own: a streamed draw that joins it then finds its positions
// in place. Nothing but AddStreamedDraw writes there, so what is built stays
// until its draw is added; the room moves when asked for more.
Vec3* StagingPositions(std::size_t count);

// Points a freshly linked instanced program at the records' block, finds
// where its built-in uniforms lie in a record and the plain program's
// uniform for each record value.
void AttachBatchRecords(Shader::Impl& shader);

// Sends the waiting draw, if any.
void Flush();
// Forgets the waiting draw without GL calls: its context is gone.
void Discard();

// Draws nothing with the instanced `program` in `state` (see Pipeline::Warm),
// into the bound target, so that the driver builds its code now.
void Warm(GLuint program, const RenderState& state);

// Makes a vertex array reading `vertexBuffer` in the GpuVertex layout, with
// `indexBuffer` (if any) as its element buffer and `recordBuffer` (if any)
// as the per-vertex record numbers of streamed draws.
GLuint MakeVertexArray(GLuint vertexBuffer, GLuint indexBuffer, GLuint recordBuffer = 0);
// The same in the ImmediateVertex layout.
GLuint MakeImmediateVertexArray(GLuint vertexBuffer, GLuint indexBuffer, GLuint recordBuffer = 0);
// The same with positions alone (kPositionAttributes).
GLuint MakePositionVertexArray(GLuint vertexBuffer, GLuint indexBuffer, GLuint recordBuffer);

}  // namespace DrawBatch
}  // namespace Platform
