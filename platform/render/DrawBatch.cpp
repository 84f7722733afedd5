#include "platform/render/DrawBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/GpuCommands.h"

namespace Platform {
namespace DrawBatch {
namespace {

constexpr std::size_t kBlockFloats = 4 * static_cast<std::size_t>(kBatchBlockSlots);
using Block = std::array<float, kBlockFloats>;

// Items appended in runs: grown, never shrunk, so that a steady stream of
// draws neither allocates nor clears what it is about to write.
template <class Item>
struct Appended {
    std::vector<Item> items;
    std::size_t used = 0;

    // Room for `count` items past those in use, not yet taken.
    Item* Room(std::size_t count) {
        if (used + count > items.size()) items.resize(std::max(items.size() * 2, used + count));
        return items.data() + used;
    }
    Item* Extend(std::size_t count) {
        Item* first = Room(count);
        used += count;
        return first;
    }
    const Item* data() const { return items.data(); }
    std::size_t size() const { return used; }
    std::size_t Bytes() const { return used * sizeof(Item); }
    void clear() { used = 0; }
};

// A waiting GL draw: its key, each joined draw's record and where it draws,
// and for streamed draws their vertices, each with the number of its draw's
// record, and the indices that make them triangles (or lines). While every
// streamed draw is quads, their indices are not written: the shared quad
// pattern draws them.
struct Waiting {
    Key key;
    int draws = 0;
    int recordFloats = 0;
    bool joinable = true;
    Block records{};
    std::size_t recordsUsed = 0;
    Appended<ImmediateVertex> vertices;
    Appended<Vec3> positions;  // instead of vertices when the key is positionsOnly
    Appended<RecordNumber> recordNumbers;
    Appended<uint32_t> indices;
    bool quadsOnly = true;
    std::vector<PixelBox> boxes;
    bool anywhere = false;  // holds a draw of unknown bounds
    // The draws whose boxes are still to be found from their records (where
    // each record starts), by the places of the draws' shader.
    std::vector<std::size_t> unboxedRecords;
    const BoundsPlaces* recordBounds = nullptr;

    std::size_t StreamedVertices() const { return key.positionsOnly ? positions.size() : vertices.size(); }

    // The boxes still to be found are found one at a time, only until one
    // overlaps: the rest may never be asked for.
    bool Overlaps(const PixelBox& box) {
        if (anywhere || std::any_of(boxes.begin(), boxes.end(), [&](const PixelBox& b) { return b.Overlaps(box); }))
            return true;
        while (!unboxedRecords.empty()) {
            const std::size_t record = unboxedRecords.back();
            unboxedRecords.pop_back();
            PixelBox found;
            if (!BoundsOf(*recordBounds, records.data() + record, key.width, key.height, found)) {
                anywhere = true;
                return true;
            }
            boxes.push_back(found);
            if (found.Overlaps(box)) return true;
        }
        return false;
    }
    void Clear() {
        draws = 0;
        recordsUsed = 0;
        vertices.clear();
        positions.clear();
        recordNumbers.clear();
        indices.clear();
        quadsOnly = true;
        boxes.clear();
        anywhere = false;
        unboxedRecords.clear();
    }
};

// The buffers of streamed batches and the records' uniform block.
struct BatchBuffers : GpuResident {
    GLuint vertexArray = 0;
    GLuint positionVertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint recordNumberBuffer = 0;
    GLuint recordBuffer = 0;
    int generation = -1;

    void ForgetGpuObjects() override {
        vertexArray = positionVertexArray = vertexBuffer = indexBuffer = recordNumberBuffer = recordBuffer = 0;
    }
    // Made again at the next batch.
    bool RemakeGpuObjects(std::string&) override { return true; }
};

struct DrawBatchState {
    // The GL draw before the last, which a draw apart from the last may still
    // join, and the last one.
    // Swapped by pointer: each holds a whole block.
    Waiting batches[2];
    Waiting* earlier = &batches[0];
    Waiting* last = &batches[1];
    BatchBuffers buffers;
    // While a batch is being sent: the buffers made for it flush the GL state
    // cache, which must not send the other batch ahead of this one.
    bool sending = false;
    // The indices of quads from vertex 0 on, for batches of quads alone:
    // grown, never shrunk.
    std::vector<uint32_t> quadPattern;
    // Counts every draw added, GL draw sent or forgotten and level of detail
    // moved: a mark (see AddAgain) holds while it is unchanged.
    Mark changes = 1;
};
DrawBatchState batching;

void EnsureBuffers() {
    if (batching.buffers.vertexArray != 0 && IsCurrentGeneration(batching.buffers.generation)) return;
    batching.buffers.generation = Render::Generation();
    batching.buffers.vertexBuffer = Gpu::Create(Gpu::ObjectKind::Buffer);
    batching.buffers.indexBuffer = Gpu::Create(Gpu::ObjectKind::Buffer);
    batching.buffers.recordNumberBuffer = Gpu::Create(Gpu::ObjectKind::Buffer);
    batching.buffers.recordBuffer = Gpu::Create(Gpu::ObjectKind::Buffer);
    batching.buffers.vertexArray = MakeImmediateVertexArray(batching.buffers.vertexBuffer, batching.buffers.indexBuffer,
                                                            batching.buffers.recordNumberBuffer);
    batching.buffers.positionVertexArray =
        MakePositionVertexArray(batching.buffers.vertexBuffer, batching.buffers.indexBuffer,
                                batching.buffers.recordNumberBuffer);
}

// A WebGL draw fails when a block's buffer is smaller than the block: the
// buffer gets fresh storage of the whole block (no copy, and no wait for the
// draws still reading the old), then the records in use.
void SendBlock(const float* records, std::size_t floats) {
    Gpu::UploadBuffer(GL_UNIFORM_BUFFER, batching.buffers.recordBuffer, sizeof(Block), nullptr, GL_STREAM_DRAW);
    Gpu::UpdateBufferStart(GL_UNIFORM_BUFFER, floats * sizeof(float), records);
    Gpu::BindUniformBlockBuffer(kBatchBlockBinding, batching.buffers.recordBuffer);
}

void SendUniforms(const std::vector<Shader::Impl::Batched::PlainUniform>& uniforms, const float* record) {
    for (const Shader::Impl::Batched::PlainUniform& uniform : uniforms) {
        const float* value = record + uniform.offset;
        switch (uniform.components) {
            case 1: Gpu::UniformFloat(uniform.location, value[0]); break;
            case 2: Gpu::UniformVec2(uniform.location, value[0], value[1]); break;
            case 3: Gpu::UniformVector(uniform.location, GL_FLOAT_VEC3, value); break;
            case 4: Gpu::UniformVector(uniform.location, GL_FLOAT_VEC4, value); break;
            default: Gpu::UniformMat4(uniform.location, value); break;
        }
    }
}

// Writes the two triangles of each quad of `count` vertices from vertex `first`.
void WriteQuadIndices(uint32_t first, std::size_t count, uint32_t* out) {
    for (uint32_t quad = first; quad != first + count; quad += 4)
        for (const uint32_t corner : kQuadTriangleCorners) *out++ = quad + corner;
}

// Writes the indices `first` to `first + count - 1`, eight at a time, which
// the compiler stores as two vectors: one by one, the rounded fill's corner
// triangles spent a fifth of its instructions here, and four at a time
// still a tenth.
void WriteSequentialIndices(uint32_t first, std::size_t count, uint32_t* out) {
    constexpr uint32_t kGroup = 8;
    const uint32_t end = first + static_cast<uint32_t>(count);
    uint32_t vertex = first;
    for (; end - vertex >= kGroup; vertex += kGroup, out += kGroup)
        for (uint32_t lane = 0; lane < kGroup; ++lane) out[lane] = vertex + lane;
    for (; vertex != end; ++vertex) *out++ = vertex;
}

// Writes `number` `count` times, eight at a time as one vector store: one
// by one, a fill's 256 vertices spent about 1800 instructions here.
void WriteRecordNumbers(RecordNumber number, std::size_t count, RecordNumber* out) {
    constexpr std::size_t kGroup = 8;
    std::array<RecordNumber, kGroup> group;
    group.fill(number);
    std::size_t vertex = 0;
    for (; vertex + kGroup <= count; vertex += kGroup) std::memcpy(out + vertex, group.data(), sizeof(group));
    for (; vertex < count; ++vertex) out[vertex] = number;
}

// At least `indexCount` indices of the quad pattern.
const uint32_t* QuadPattern(std::size_t indexCount) {
    std::vector<uint32_t>& pattern = batching.quadPattern;
    if (pattern.size() < indexCount) {
        const std::size_t quadsBefore = pattern.size() / kQuadTriangleCorners.size();
        pattern.resize(std::max(pattern.size() * 2, indexCount));
        const std::size_t quads = pattern.size() / kQuadTriangleCorners.size();
        WriteQuadIndices(static_cast<uint32_t>(quadsBefore * 4), (quads - quadsBefore) * 4,
                         pattern.data() + quadsBefore * kQuadTriangleCorners.size());
    }
    return pattern.data();
}

void Send(Waiting& batch) {
    if (batch.draws == 0 || batching.sending) return;
    batching.sending = true;
    const int draws = batch.draws;
    const Key& key = batch.key;
    EnsureBuffers();
    Gpu::BindFramebuffer(key.framebuffer, key.width, key.height);
    Gpu::ApplyRenderState(key.state);
    Gpu::DisableScissor();
    // One draw alone costs its vertices no record reads: the plain program.
    const bool alone = draws == 1 && key.plainUniforms;
    Gpu::UseProgram(alone ? key.plainProgram : key.program);
    for (int unit = 0; unit < key.textureCount; ++unit) {
        Gpu::BindTexture(unit, key.textures[unit]);
        const GLint sampler = alone ? key.plainSamplers[unit] : key.samplers[unit];
        if (sampler >= 0) Gpu::UniformInt(sampler, unit);
    }
    if (alone)
        SendUniforms(*key.plainUniforms, batch.records.data());
    else
        SendBlock(batch.records.data(), batch.recordsUsed);
    if (key.streamed) {
        Gpu::BindVertexArray(key.positionsOnly ? batching.buffers.positionVertexArray : batching.buffers.vertexArray);
        Gpu::UploadBuffer(GL_ARRAY_BUFFER, batching.buffers.recordNumberBuffer, batch.recordNumbers.Bytes(),
                          batch.recordNumbers.data(), GL_STREAM_DRAW);
        if (key.positionsOnly) {
            Gpu::UploadBuffer(GL_ARRAY_BUFFER, batching.buffers.vertexBuffer, batch.positions.Bytes(),
                              batch.positions.data(), GL_STREAM_DRAW);
        } else {
            Gpu::UploadBuffer(GL_ARRAY_BUFFER, batching.buffers.vertexBuffer, batch.vertices.Bytes(),
                              batch.vertices.data(), GL_STREAM_DRAW);
        }
        const uint32_t* indices = batch.indices.data();
        std::size_t indexCount = batch.indices.size();
        if (batch.quadsOnly) {
            indexCount = batch.StreamedVertices() / 4 * kQuadTriangleCorners.size();
            indices = QuadPattern(indexCount);
        }
        Gpu::UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, batching.buffers.indexBuffer, indexCount * sizeof(uint32_t), indices,
                          GL_STREAM_DRAW);
        Gpu::DrawElements(key.mode, static_cast<int>(indexCount));
    } else {
        Gpu::BindVertexArray(key.vertexArray);
        if (alone)
            Gpu::DrawElements(key.mode, key.indexCount);
        else
            Gpu::DrawElementsInstanced(key.mode, key.indexCount, draws);
    }
    batch.Clear();
    ++batching.changes;
    batching.sending = false;
}

// Whether a draw of `key` with a record of `recordFloats` can join `batch`;
// inline, as each draw asks it once or twice.
inline bool Joins(const Waiting& batch, const Key& key, int recordFloats, bool joinable) {
    if (batch.draws == 0 || !batch.joinable || !joinable || !(batch.key == key)) return false;
    return recordFloats == batch.recordFloats &&
           batch.recordsUsed + static_cast<std::size_t>(recordFloats) <= kBlockFloats;
}

// Adds a draw's record to `batch`, with where it draws: `bounds`, or found
// from its record by `recordBounds` when asked for, or with neither anywhere.
inline void AppendDraw(Waiting& batch, const std::vector<float>& record, const PixelBox* bounds,
                       const BoundsPlaces* recordBounds) {
    if (bounds)
        batch.boxes.push_back(*bounds);
    else if (recordBounds) {
        batch.unboxedRecords.push_back(batch.recordsUsed);
        batch.recordBounds = recordBounds;
    } else
        batch.anywhere = true;
    std::copy(record.begin(), record.end(), batch.records.begin() + static_cast<std::ptrdiff_t>(batch.recordsUsed));
    batch.recordsUsed += record.size();
    ++batch.draws;
    ++batching.changes;
}

// The GL draw that takes a draw: the last one; the one before it when the
// draw shares no pixel with the last one's (both into one target); else a new
// one. Where the draw can change pixels: `bounds`, or found from its record
// by `recordBounds`, or with neither anywhere; found from the record only
// when needed, which a draw joining the last GL draw leaves to a later draw
// that may pass it.
Waiting& Add(const Key& key, const std::vector<float>& record, bool joinable, const PixelBox* bounds,
             const BoundsPlaces* recordBounds) {
    const int recordFloats = static_cast<int>(record.size());
    Waiting* batch = batching.last;
    PixelBox found;
    if (!Joins(*batching.last, key, recordFloats, joinable)) {
        // The draw's own box is needed only when the GL draw before last could take it.
        const bool earlierTakes =
            batching.last->key.framebuffer == key.framebuffer && Joins(*batching.earlier, key, recordFloats, joinable);
        if (earlierTakes && !bounds && recordBounds &&
            BoundsOf(*recordBounds, record.data(), key.width, key.height, found)) {
            bounds = &found;
            recordBounds = nullptr;
        }
        const bool passesLast = earlierTakes && bounds && !batching.last->Overlaps(*bounds);
        if (passesLast) {
            batch = batching.earlier;
        } else {
            Send(*batching.earlier);
            std::swap(batching.earlier, batching.last);
            batch = batching.last;
            batching.last->key = key;
            batching.last->recordFloats = recordFloats;
            batching.last->joinable = joinable;
        }
    }
    AppendDraw(*batch, record, bounds, recordBounds);
    return *batch;
}

// Beyond what the bounds' properties place: the soft band's reach, the
// layered lines' overrun past a segment's ends and the fill's lifted rim.
constexpr float kBoundsMarginPixels = 4;

// The drawing space's affine part of a matrix property: false for a
// projective one, whose bounds are not worked out.
bool AffineColumns(const float* m) { return m[3] == 0 && m[7] == 0 && m[11] == 0 && m[15] == 1; }

// The box of some positions: low and high corners.
struct PositionBox {
    Vec3 low, high;
};

// The box of `count` (at least one) positions; false when a coordinate is
// NaN, as the GL may then put the primitive anywhere (an infinite one makes
// the box infinite, which PixelBoxOf refuses).
bool BoxOf(const Vec3* positions, std::size_t count, PositionBox& box) {
    Vec3 low = positions[0], high = positions[0];
    bool ordered = true;
    for (const Vec3* p = positions; p != positions + count; ++p) {
        low = {std::min(low.x, p->x), std::min(low.y, p->y), std::min(low.z, p->z)};
        high = {std::max(high.x, p->x), std::max(high.y, p->y), std::max(high.z, p->z)};
        ordered &= p->x == p->x && p->y == p->y && p->z == p->z;
    }
    box = {low, high};
    return ordered;
}

// A box of the drawing space in pixels of the target: x scaled by
// `aspect`, widened by an `aliasDistance` band and the margin.
bool PixelBoxOf(float left, float bottom, float right, float top, float aspect, float aliasDistance, int targetWidth,
                int targetHeight, PixelBox& box) {
    const float width = static_cast<float>(targetWidth), height = static_cast<float>(targetHeight);
    const float margin = kBoundsMarginPixels + std::abs(aliasDistance) * height * 0.5f;
    const float x0 = (left * aspect + 1) * 0.5f * width, x1 = (right * aspect + 1) * 0.5f * width;
    box = {std::min(x0, x1) - margin, (bottom + 1) * 0.5f * height - margin, std::max(x0, x1) + margin,
           (top + 1) * 0.5f * height + margin};
    // One test for the four: a sum of them is finite only when each is (a
    // sum too large to hold, which no pixel box reaches, reads as unknown).
    return std::isfinite(box.left + box.right + box.bottom + box.top);
}

// The same with the material's Aspect and AliasDistance, where it has them.
bool PixelBoxOf(float left, float bottom, float right, float top, const Material::Impl& material, int targetWidth,
                int targetHeight, PixelBox& box) {
    static const PropertyId kAspect = PropertyToId("Aspect");
    static const PropertyId kAliasDistance = PropertyToId("AliasDistance");
    const MaterialProperty* aspect = material.Find(kAspect);
    const MaterialProperty* aliasDistance = material.Find(kAliasDistance);
    return PixelBoxOf(left, bottom, right, top, aspect ? aspect->value[0] : 1,
                      aliasDistance ? aliasDistance->value[0] : 0, targetWidth, targetHeight, box);
}

}  // namespace

bool BoundsOf(const BoundsPlaces& bounds, const float* record, int targetWidth, int targetHeight, PixelBox& box) {
    using Kind = Shader::Impl::BoundsKind;
    const std::vector<Shader::Impl::Batched::Place>& places = bounds.properties;
    if (bounds.kind == Kind::None || bounds.kind == Kind::Vertices || places.empty()) return false;
    for (const Shader::Impl::Batched::Place& place : places)
        if (place.offset < 0) return false;
    const auto value = [&](std::size_t i) { return record + places[i].offset; };
    float left = 0, right = 0, bottom = 0, top = 0;
    switch (bounds.kind) {
        case Kind::Circle: {
            constexpr int kMat4Floats = 16;
            const float* centre = value(0);
            float radius = 0;
            const float* matrix = nullptr;
            for (std::size_t i = 1; i < places.size(); ++i) {
                if (places[i].components == kMat4Floats)
                    matrix = value(i);
                else
                    radius = std::max(radius, std::abs(value(i)[0]));
            }
            if (!matrix) {
                left = centre[0] - radius, right = centre[0] + radius;
                bottom = centre[1] - radius, top = centre[1] + radius;
                break;
            }
            if (!AffineColumns(matrix)) return false;
            const float* m = matrix;
            const float x = m[0] * centre[0] + m[4] * centre[1] + m[8] * centre[2] + m[12];
            const float y = m[1] * centre[0] + m[5] * centre[1] + m[9] * centre[2] + m[13];
            const float reachX = radius * std::sqrt(m[0] * m[0] + m[4] * m[4]);
            const float reachY = radius * std::sqrt(m[1] * m[1] + m[5] * m[5]);
            left = x - reachX, right = x + reachX, bottom = y - reachY, top = y + reachY;
            break;
        }
        case Kind::Box: {
            if (places.size() != 4 && places.size() != 5) return false;
            // A rounded box names the sides between its corners' centres: the
            // corners reach a radius beyond them.
            const float corner = places.size() == 5 ? std::abs(value(4)[0]) : 0.0f;
            const float x = value(0)[0], y = value(1)[0];
            const float width = value(2)[0] + (corner + corner), height = value(3)[0] + (corner + corner);
            left = std::min(x, x + width), right = std::max(x, x + width);
            bottom = std::min(y, y + height), top = std::max(y, y + height);
            break;
        }
        case Kind::Segment: {
            if (places.size() != 2) return false;
            const float* a = value(0);
            const float* b = value(1);
            left = std::min(a[0], b[0]), right = std::max(a[0], b[0]);
            bottom = std::min(a[1], b[1]), top = std::max(a[1], b[1]);
            break;
        }
        case Kind::None:
        case Kind::Vertices: return false;
    }
    const float aspect = bounds.aspect >= 0 ? record[bounds.aspect] : 1;
    const float aliasDistance = bounds.aliasDistance >= 0 ? record[bounds.aliasDistance] : 0;
    return PixelBoxOf(left, bottom, right, top, aspect, aliasDistance, targetWidth, targetHeight, box);
}

bool VertexBoundsOf(const Vec3* points, int count, const float* matrix, const Material::Impl& material, int targetWidth,
                    int targetHeight, PixelBox& box) {
    if (count <= 0) return false;
    PositionBox positions;
    if (!BoxOf(points, static_cast<std::size_t>(count), positions)) return false;
    static const Mat4 kIdentity;
    const bool unset = matrix && matrix[15] == 0;
    const float* m = matrix && !unset ? matrix : kIdentity.m.data();
    if (!AffineColumns(m)) return false;
    // The box's centre moved, and its half sides reaching as far as the
    // matrix can turn and stretch them.
    const Vec3 centre{(positions.low.x + positions.high.x) * 0.5f, (positions.low.y + positions.high.y) * 0.5f,
                      (positions.low.z + positions.high.z) * 0.5f};
    const Vec3 half{(positions.high.x - positions.low.x) * 0.5f, (positions.high.y - positions.low.y) * 0.5f,
                    (positions.high.z - positions.low.z) * 0.5f};
    const float x = m[0] * centre.x + m[4] * centre.y + m[8] * centre.z + m[12];
    const float y = m[1] * centre.x + m[5] * centre.y + m[9] * centre.z + m[13];
    const float reachX = std::abs(m[0]) * half.x + std::abs(m[4]) * half.y + std::abs(m[8]) * half.z;
    const float reachY = std::abs(m[1]) * half.x + std::abs(m[5]) * half.y + std::abs(m[9]) * half.z;
    return PixelBoxOf(x - reachX, y - reachY, x + reachX, y + reachY, material, targetWidth, targetHeight, box);
}

bool operator==(const Key& a, const Key& b) {
    if (a.program != b.program || a.vertexArray != b.vertexArray || a.mode != b.mode || a.indexCount != b.indexCount ||
        a.streamed != b.streamed || a.positionsOnly != b.positionsOnly || a.state != b.state ||
        a.framebuffer != b.framebuffer || a.width != b.width || a.height != b.height ||
        a.textureCount != b.textureCount)
        return false;
    for (int unit = 0; unit < a.textureCount; ++unit)
        if (a.textures[unit] != b.textures[unit] || a.samplers[unit] != b.samplers[unit]) return false;
    return true;
}

void AttachBatchRecords(Shader::Impl& shader) {
    Shader::Impl::Batched& batched = shader.batched;
    batched.plainUniforms.clear();
    for (const BatchedUniform& uniform : batched.source.uniforms) {
        const GLint location = glGetUniformLocation(shader.program, uniform.name.c_str());
        if (location >= 0) batched.plainUniforms.push_back({location, uniform.offset, uniform.components});
    }
    const GLuint block = glGetUniformBlockIndex(batched.program, kBatchBlockName);
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(batched.program, block, kBatchBlockBinding);
    batched.record.assign(static_cast<std::size_t>(batched.source.RecordFloats()), 0.0f);
    const auto offsetOf = [&](const char* name) {
        const BatchedUniform* uniform = batched.source.Find(name);
        return uniform ? uniform->offset : -1;
    };
    batched.modelMatrix = offsetOf("ModelMatrix");
    batched.modelViewMatrix = offsetOf("ModelViewMatrix");
    batched.projectionMatrix = offsetOf("ProjectionMatrix");
    batched.screenSize = offsetOf("ScreenSize");
    batched.detailStep = offsetOf("DetailStep");
    batched.detailTurn = offsetOf("DetailTurn");
    batched.immediateColor = offsetOf("ImmediateColor");
    batched.bounds = {shader.boundsKind, {}, offsetOf("Aspect"), offsetOf("AliasDistance")};
    for (const PropertyId property : shader.boundsProperties) {
        const BatchedUniform* uniform = batched.source.Find(PropertyName(property));
        batched.bounds.properties.push_back({uniform ? uniform->offset : -1, uniform ? uniform->components : 0});
    }
}

bool JoinsLast(const Key& key, int recordFloats, bool joinable) {
    return Joins(*batching.last, key, recordFloats, joinable);
}

int LastDetailStep(GLuint program) {
    const Waiting& batch = *batching.last;
    return batch.draws > 0 && batch.key.program == program ? batch.key.detailStep : 0;
}

Mark RelevelLast(GLuint vertexArray, int indexCount, int stepOffset, int turnOffset, int step,
                 const std::array<float, 2>& turn) {
    Waiting& batch = *batching.last;
    ++batching.changes;
    batch.key.vertexArray = vertexArray;
    batch.key.indexCount = indexCount;
    batch.key.detailStep = step;
    const auto stride = static_cast<std::size_t>(batch.recordFloats);
    for (std::size_t record = 0; record < batch.recordsUsed; record += stride) {
        if (stepOffset >= 0) batch.records[record + static_cast<std::size_t>(stepOffset)] = static_cast<float>(step);
        if (turnOffset >= 0)
            std::copy(turn.begin(), turn.end(),
                      batch.records.begin() +
                          static_cast<std::ptrdiff_t>(record + static_cast<std::size_t>(turnOffset)));
    }
    return batching.changes;
}

Mark AddMeshDraw(const Key& key, const std::vector<float>& record, const BoundsPlaces* bounds) {
    return &Add(key, record, true, nullptr, bounds) == batching.last ? batching.changes : 0;
}

bool Holds(Mark mark) { return mark != 0 && mark == batching.changes; }

Mark AddAgain(Mark mark, const std::vector<float>& record, const BoundsPlaces* bounds) {
    Waiting& batch = *batching.last;
    if (mark != batching.changes || record.size() != static_cast<std::size_t>(batch.recordFloats) ||
        batch.recordsUsed + record.size() > kBlockFloats)
        return 0;
    AppendDraw(batch, record, nullptr, bounds);
    return batching.changes;
}

void AddStreamedDraw(const Key& key, const std::vector<float>& record, const Streamed& streamed, bool joinable,
                     const PixelBox* bounds) {
    Waiting& batch = Add(key, record, joinable, bounds, nullptr);
    const auto number = static_cast<RecordNumber>(batch.draws - 1);
    const auto count = static_cast<std::size_t>(streamed.count);
    const auto first = static_cast<uint32_t>(batch.StreamedVertices());
    if (key.positionsOnly) {
        // Built in StagingPositions, a draw that joins the last GL draw finds
        // its positions in place; else they are copied as they lie.
        Vec3* out = batch.positions.Extend(count);
        const Vec3* from = streamed.geometry.positions + streamed.first;
        if (out != from) std::memmove(static_cast<void*>(out), from, count * sizeof(Vec3));
    } else {
        streamed.geometry.Expand(streamed.first, streamed.count, batch.vertices.Extend(count));
    }
    WriteRecordNumbers(number, count, batch.recordNumbers.Extend(count));
    if (streamed.quads && batch.quadsOnly) return;
    if (batch.quadsOnly) {
        // The quads before this draw get their indices written now.
        batch.quadsOnly = false;
        WriteQuadIndices(0, first, batch.indices.Extend(first / 4 * kQuadTriangleCorners.size()));
    }
    if (streamed.quads) {
        WriteQuadIndices(first, count, batch.indices.Extend(count / 4 * kQuadTriangleCorners.size()));
    } else {
        WriteSequentialIndices(first, count, batch.indices.Extend(count));
    }
}

Vec3* StagingPositions(std::size_t count) { return batching.last->positions.Room(count); }

void Flush() {
    Send(*batching.earlier);
    Send(*batching.last);
}

void Discard() {
    batching.earlier->Clear();
    batching.last->Clear();
    ++batching.changes;
}

void Warm(GLuint program, const RenderState& state) {
    static const Block kZeros{};
    const std::array<ImmediateVertex, 3> nowhere{};
    const std::array<RecordNumber, 3> firstRecord{};
    Flush();
    EnsureBuffers();
    Gpu::ApplyRenderState(state);
    Gpu::UseProgram(program);
    SendBlock(kZeros.data(), kZeros.size());
    Gpu::BindVertexArray(batching.buffers.vertexArray);
    Gpu::UploadBuffer(GL_ARRAY_BUFFER, batching.buffers.recordNumberBuffer, sizeof(firstRecord), firstRecord.data(),
                      GL_STREAM_DRAW);
    Gpu::UploadBuffer(GL_ARRAY_BUFFER, batching.buffers.vertexBuffer, sizeof(nowhere), nowhere.data(), GL_STREAM_DRAW);
    // Drawn without the index buffer, which may hold fewer indices than the previous batch's.
    // An empty scissor box keeps every pixel.
    Gpu::EnableScissor(0, 0, 0, 0);
    Gpu::DrawArrays(GL_TRIANGLES, 3);
    Gpu::DrawArrays(GL_LINES, 2);
    Gpu::DisableScissor();
}

namespace {
template <std::size_t kCount>
GLuint MakeVertexArrayOf(const VertexAttribute (&attributes)[kCount], GLsizei stride, GLuint vertexBuffer,
                         GLuint indexBuffer, GLuint recordBuffer) {
    const GLuint vertexArray = Gpu::Create(Gpu::ObjectKind::VertexArray);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    for (const VertexAttribute& attribute : attributes) {
        glEnableVertexAttribArray(attribute.location);
        glVertexAttribPointer(attribute.location, attribute.components, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(attribute.offset));
    }
    if (recordBuffer != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, recordBuffer);
        glEnableVertexAttribArray(kBatchRecordLocation);
        glVertexAttribPointer(kBatchRecordLocation, 1, kRecordNumberType, GL_FALSE, sizeof(RecordNumber), nullptr);
    }
    if (indexBuffer != 0) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBindVertexArray(0);
    Gpu::InvalidateStateCache();
    return vertexArray;
}
}  // namespace

GLuint MakeVertexArray(GLuint vertexBuffer, GLuint indexBuffer, GLuint recordBuffer) {
    return MakeVertexArrayOf(kVertexAttributes, sizeof(GpuVertex), vertexBuffer, indexBuffer, recordBuffer);
}

GLuint MakeImmediateVertexArray(GLuint vertexBuffer, GLuint indexBuffer, GLuint recordBuffer) {
    return MakeVertexArrayOf(kImmediateAttributes, sizeof(ImmediateVertex), vertexBuffer, indexBuffer, recordBuffer);
}

GLuint MakePositionVertexArray(GLuint vertexBuffer, GLuint indexBuffer, GLuint recordBuffer) {
    return MakeVertexArrayOf(kPositionAttributes, sizeof(Vec3), vertexBuffer, indexBuffer, recordBuffer);
}

}  // namespace DrawBatch
}  // namespace Platform
