/*
 * Rewrites a vertex and fragment shader pair so that its non-sampler uniforms are read from
 * records in one uniform block, letting instances of a single draw have different values. Both
 * stages' uniform lines are first rewritten into one shared list, which is then packed into slots
 * of four floats. A generated vertex main picks the record, fills ordinary globals from it, calls
 * the shader's own renamed main and passes on what the fragment stage needs. A shader that does
 * not fit this scheme gives no result, only a reason.
 */
#include "platform/render/BatchedShader.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "platform/core/TextSplit.h"
#include "platform/render/GpuObjects.h"

namespace Platform {
namespace {

// A slot is one vec4 of the block; offsets are counted in floats and divided by this to find the
// slot.
constexpr int kSlotFloats = 4;
const char* const kMainName = "batchShaderMain";
const char* const kFragmentPrefix = "batchFragment_";
const char* const kPrecisions[] = {"lowp", "mediump", "highp"};

struct ValueType {
    const char* name;
    int components;
};
// These are the only types a record carries. Others, such as int or mat3, are refused by
// ReadDeclaration.
const ValueType kValueTypes[] = {{"float", 1}, {"vec2", 2}, {"vec3", 3}, {"vec4", 4}, {"mat4", 16}};

struct Declaration {
    std::string type;
    std::string name;
    int components = 0;  // 0: a sampler, which stays a uniform
};

enum class Stage { Vertex, Fragment };

// One uniform of the pair, listed once even when both stages declare it. The flags decide which
// declarations the generated code has to add.
struct Uniform {
    Declaration declaration;
    bool inFragment = false;
    bool inVertex = false;
};

// A "uniform ..." line's declaration; nothing for other lines. `reason` is
// set for a uniform a record cannot carry.
std::optional<Declaration> ReadDeclaration(const std::string& line, std::string& reason) {
    std::vector<std::string> rest = TextSplit::Words(line.substr(0, line.find(';')));
    if (rest.empty() || rest.front() != "uniform") return std::nullopt;
    rest.erase(rest.begin());
    // A precision word is dropped, so "uniform highp vec4 tint;" is read as type vec4, name tint.
    const bool precision = !rest.empty() && std::find(std::begin(kPrecisions), std::end(kPrecisions), rest.front()) !=
                                                std::end(kPrecisions);
    if (precision) rest.erase(rest.begin());
    // Exactly a type and a name must remain. This turns away arrays, several names in one
    // declaration, initial values set off by spaces and declarations that run over more than one
    // line.
    if (rest.size() != 2 || line.find(';') == std::string::npos || rest[1].find_first_of("[,") != std::string::npos) {
        reason = "the uniform declaration \"" + line + "\" is not one plain name";
        return std::nullopt;
    }
    Declaration declaration{rest[0], rest[1], 0};
    // A sampler is returned with 0 components, which makes RewriteStage leave its line alone.
    if (declaration.type.rfind("sampler", 0) == 0) return declaration;
    for (const ValueType& type : kValueTypes)
        if (declaration.type == type.name) declaration.components = type.components;
    if (declaration.components == 0) {
        reason =
            "uniform \"" + declaration.name + "\" is of type " + declaration.type + ", which a record does not carry";
        return std::nullopt;
    }
    return declaration;
}

// Rewrites the uniform lines of one stage's body and notes each uniform.
// False (with `reason`) for a declaration a record cannot carry.
bool RewriteStage(std::string& body, Stage stage, std::vector<Uniform>& uniforms, std::string& reason) {
    std::string rewritten;
    const bool read = TextSplit::ForEachLine(body, [&](std::string line) {
        const auto declaration = ReadDeclaration(line, reason);
        // A set `reason` is the sign of failure here, as an empty result also stands for an
        // ordinary line. It must therefore be empty on entry, which BatchShaderSource sees to.
        if (!reason.empty()) return false;
        if (declaration && declaration->components > 0) {
            // The list is shared by both stages, so a uniform declared in each takes one place in
            // the record. That works only if the two types agree.
            auto known = std::find_if(uniforms.begin(), uniforms.end(),
                                      [&](const Uniform& u) { return u.declaration.name == declaration->name; });
            if (known == uniforms.end()) {
                uniforms.push_back({*declaration});
                known = std::prev(uniforms.end());
            } else if (known->declaration.type != declaration->type) {
                reason = "uniform \"" + declaration->name + "\" is declared with two types";
                return false;
            }
            (stage == Stage::Vertex ? known->inVertex : known->inFragment) = true;
            // In the vertex stage the uniform becomes a plain global that the generated main
            // fills. In the fragment stage it becomes a flat input under a prefixed name, so the
            // value arrives without interpolation. One line replaces one line, which keeps the
            // numbering set by #line right.
            line = stage == Stage::Vertex
                       ? declaration->type + " " + declaration->name + ";"
                       : "flat in " + declaration->type + " " + kFragmentPrefix + declaration->name + ";";
        }
        rewritten += line;
        rewritten += '\n';
        return true;
    });
    if (!read) return false;
    // `body` changes only when each line was accepted.
    body = std::move(rewritten);
    return true;
}

// Places each uniform in the record: whole slots for vec4 and mat4, the
// first slot with room for the smaller ones, so that a record stays short.
int PlaceUniforms(const std::vector<Uniform>& uniforms, std::vector<BatchedUniform>& placed) {
    std::vector<int> used;  // floats taken in each slot
    for (const Uniform& uniform : uniforms) {
        const int components = uniform.declaration.components;
        const int wanted = std::min(components, kSlotFloats);
        const auto fits = [&](int taken) { return taken + wanted <= kSlotFloats; };
        // For float, vec4, vec3, vec2 the offsets are 0, 4, 1 and 8: the vec3 fills up slot 0
        // behind the float, the vec2 finds no room and opens slot 2, and the record takes 3 slots.
        // A small vector never straddles two slots, which RecordRead relies on.
        auto slot = components >= kSlotFloats ? used.end() : std::find_if(used.begin(), used.end(), fits);
        int offset = 0;
        if (slot == used.end()) {
            offset = static_cast<int>(used.size()) * kSlotFloats;
            // Rounds up to whole slots: 1 component takes 1 slot and a mat4's 16 take 4. Only the
            // last slot can be left partly free.
            const auto slots = static_cast<std::size_t>((components + kSlotFloats - 1) / kSlotFloats);
            used.insert(used.end(), slots, kSlotFloats);
            used.back() = components % kSlotFloats == 0 ? kSlotFloats : components % kSlotFloats;
        } else {
            offset = static_cast<int>(slot - used.begin()) * kSlotFloats + *slot;
            *slot += wanted;
        }
        // One entry is added per uniform in the same order, because BatchShaderSource uses one
        // index for both lists.
        placed.push_back({uniform.declaration.name, offset, components});
    }
    return static_cast<int>(used.size());
}

// The GLSL that reads `uniform` from the record starting at slot `first`.
std::string RecordRead(const BatchedUniform& uniform) {
    const auto slot = [](int index) { return "batchSlots[batchFirst + " + std::to_string(index) + "]"; };
    const int slotIndex = uniform.offset / kSlotFloats;
    // A mat4 starts on a slot boundary and its four slots are the matrix columns in order.
    if (uniform.components == 16)
        return "mat4(" + slot(slotIndex) + ", " + slot(slotIndex + 1) + ", " + slot(slotIndex + 2) + ", " +
               slot(slotIndex + 3) + ")";
    if (uniform.components == kSlotFloats) return slot(slotIndex);
    // The offset within the slot selects the swizzle: offset 1 with 3 components reads slot 0 as
    // ".yzw", and offset 8 with 2 reads slot 2 as ".xy".
    return slot(slotIndex) + "." +
           std::string("xyzw").substr(static_cast<std::size_t>(uniform.offset % kSlotFloats),
                                      static_cast<std::size_t>(uniform.components));
}

struct Span {
    std::size_t first;
    std::size_t length;
};

// The cast is needed because std::isalnum is undefined for negative char values other than EOF.
bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Returns text.size() when only spaces are left, so callers test for the end before they index.
std::size_t SkipSpaces(const std::string& text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

// Whether `word` stands at `at` as a whole word.
bool WordAt(const std::string& text, std::size_t at, const char* word) {
    const std::size_t length = std::char_traits<char>::length(word);
    // The neighbours are checked so that "avoid" or "void_x" does not count as "void". `at` may
    // equal the text's size, which gives false, but must not exceed it, or compare() throws.
    return text.compare(at, length, word) == 0 && (at == 0 || !IsWordCharacter(text[at - 1])) &&
           (at + length >= text.size() || !IsWordCharacter(text[at + length]));
}

// Each "void main()" (or "void main(void)") in the text, spaces allowed between the words.
std::vector<Span> MainDefinitions(const std::string& text) {
    std::vector<Span> found;
    for (std::size_t at = text.find("void"); at != std::string::npos; at = text.find("void", at + 1)) {
        if (!WordAt(text, at, "void")) continue;
        std::size_t next = SkipSpaces(text, at + 4);
        if (next == at + 4 || !WordAt(text, next, "main")) continue;
        next = SkipSpaces(text, next + 4);
        if (next >= text.size() || text[next] != '(') continue;
        next = SkipSpaces(text, next + 1);
        if (WordAt(text, next, "void")) next = SkipSpaces(text, next + 4);
        if (next >= text.size() || text[next] != ')') continue;
        // The span runs from "void" through the closing parenthesis, so replacing it leaves the
        // function body in place.
        found.push_back({at, next + 1 - at});
    }
    return found;
}

}  // namespace

// Samplers are not in the list, so they give nullptr like an unknown name. The pointer refers into
// this object's own `uniforms`.
const BatchedUniform* BatchedSource::Find(const std::string& name) const {
    const auto found =
        std::find_if(uniforms.begin(), uniforms.end(), [&](const BatchedUniform& u) { return u.name == name; });
    return found == uniforms.end() ? nullptr : &*found;
}

std::optional<BatchedSource> BatchShaderSource(const std::string& vertexSource, const std::string& fragmentSource,
                                               int vertexFirstLine, int fragmentFirstLine, std::string& reason) {
    reason.clear();
    BatchedSource batched;
    std::string vertex = vertexSource, fragment = fragmentSource;
    std::vector<Uniform> uniforms;
    // The vertex stage goes first, so its uniforms lead the record and those found only in the
    // fragment stage follow.
    if (!RewriteStage(vertex, Stage::Vertex, uniforms, reason) ||
        !RewriteStage(fragment, Stage::Fragment, uniforms, reason))
        return std::nullopt;

    const std::vector<Span> mains = MainDefinitions(vertex);
    // The generated main calls one renamed function, so there must be exactly one to rename.
    if (mains.size() != 1) {
        reason = "the #vertex section has " + std::to_string(mains.size()) + " main functions, not one";
        return std::nullopt;
    }
    vertex.replace(mains[0].first, mains[0].length, std::string("void ") + kMainName + "()");

    batched.recordSlots = PlaceUniforms(uniforms, batched.uniforms);
    if (batched.recordSlots > kBatchBlockSlots) {
        reason = "its uniforms take " + std::to_string(batched.recordSlots) + " slots, more than a record holds";
        return std::nullopt;
    }
    // This is a plain search of the text as it was given, so a mention in a comment counts too.
    batched.readsVertexId = vertexSource.find("gl_VertexID") != std::string::npos;
    // True only when the vertex source names no attribute other than the one at location 0. A name
    // found inside a longer word also makes it false.
    batched.positionsOnly =
        std::none_of(std::begin(kVertexAttributes), std::end(kVertexAttributes), [&](const VertexAttribute& attribute) {
            return attribute.location != 0 && vertexSource.find(attribute.name) != std::string::npos;
        });

    // Under std140 a vec4 array has no padding between elements, so a record is simply its slots'
    // floats in a row.
    std::string vertexPrelude = "layout(std140) uniform " + std::string(kBatchBlockName) + " { vec4 batchSlots[" +
                                std::to_string(kBatchBlockSlots) + "]; };\nin float " + kBatchRecordAttribute + ";\n";
    std::string fragmentPrelude;
    std::string reads, handOns;
    for (std::size_t i = 0; i < uniforms.size(); ++i) {
        const Declaration& declaration = uniforms[i].declaration;
        reads += "    " + declaration.name + " = " + RecordRead(batched.uniforms[i]) + ";\n";
        // The generated main assigns each listed uniform, so one used only by the fragment stage
        // needs a vertex global as well.
        if (!uniforms[i].inVertex) vertexPrelude += declaration.type + " " + declaration.name + ";\n";
        if (!uniforms[i].inFragment) continue;
        const std::string handed = kFragmentPrefix + declaration.name;
        vertexPrelude += "flat out " + declaration.type + " " + handed + ";\n";
        handOns += "    " + handed + " = " + declaration.name + ";\n";
        // The fragment code keeps using the old name and the macro turns it into the flat input.
        // The rewritten declaration is not affected, since macros replace whole identifiers only.
        fragmentPrelude += "#define " + declaration.name + " " + handed + "\n";
    }
    // The instance number plus the attribute gives the record: instance 2 with attribute 5 and 3
    // slots per record starts at slot 21. The reads must precede the shader's main, which uses the
    // globals. The prelude stands first, so a section cannot bring its own #version line, and
    // #line makes compiler messages count from the section's given first line.
    batched.vertexSource = vertexPrelude + "#line " + std::to_string(vertexFirstLine) + "\n" + vertex +
                           "void main() {\n    int batchFirst = (gl_InstanceID + int(" + kBatchRecordAttribute +
                           ")) * " + std::to_string(batched.recordSlots) + ";\n" + reads + "    " + kMainName +
                           "();\n" + handOns + "}\n";
    batched.fragmentSource = fragmentPrelude + "#line " + std::to_string(fragmentFirstLine) + "\n" + fragment;
    return batched;
}

}  // namespace Platform
