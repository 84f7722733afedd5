#pragma once
// The instanced form of a shader file, so that neighbouring draws with one
// shader and state become one GL draw. Every value uniform (float, vec2..vec4,
// mat4) of either stage turns into a per-draw record read from a uniform
// block, indexed by gl_InstanceID (mesh draws) plus the vertex input
// aBatchRecord (streamed draws, which carry their record number per vertex).
// The vertex stage reads the record into globals of the uniforms' names and
// then runs the file's own main; the values the fragment stage uses go on as
// flat outputs. Samplers stay uniforms: a texture change ends a batch.
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// Record slots (vec4) in the block: 16 KiB, the size every GL 3.3, GLES 3.0
// and WebGL 2 context gives a uniform block.
constexpr int kBatchBlockSlots = 1024;
// The uniform block's name and binding point, and the per-vertex record number.
constexpr const char* kBatchBlockName = "BatchRecords";
constexpr unsigned kBatchBlockBinding = 0;
constexpr unsigned kBatchRecordLocation = 4;
constexpr const char* kBatchRecordAttribute = "aBatchRecord";

// Where one uniform's value lies in a record: `components` floats from float
// `offset` (a mat4 takes four whole slots, column after column).
struct BatchedUniform {
    std::string name;
    int offset = 0;
    int components = 0;
};

struct BatchedSource {
    std::string vertexSource;
    std::string fragmentSource;
    std::vector<BatchedUniform> uniforms;
    int recordSlots = 0;  // vec4 slots per draw
    // The vertex stage reads gl_VertexID, which counts from the first vertex
    // of a GL draw: streamed draws of such a shader cannot be joined.
    bool readsVertexId = false;
    // The vertex stage reads no vertex input but aPosition: streamed draws
    // send positions alone.
    bool positionsOnly = false;

    const BatchedUniform* Find(const std::string& name) const;
    int RecordFloats() const { return recordSlots * 4; }
};

// Gives the instanced form of the two stage bodies, or nothing, with why in
// `reason`, when the shader declares what a record cannot carry (an int or
// array uniform, several names in one declaration, the same name with two
// types) or more than a record may hold.
std::optional<BatchedSource> BatchShaderSource(const std::string& vertexSource, const std::string& fragmentSource,
                                               int vertexFirstLine, int fragmentFirstLine, std::string& reason);

}  // namespace Platform
