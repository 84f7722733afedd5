// The instanced form of shader sources: what a record can carry, where each
// value lies in it, and what is refused (such shaders draw one by one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/BatchedShader.h"

using namespace Platform;

namespace {

// Turns small GLSL sources into their instanced form with BatchShaderSource and checks the result.
// Each test pairs its own vertex source with this one fragment source, whose Color also needs room
// in the record. An accepted pair gives rewritten sources, a record layout and flags on what the
// vertex stage reads; a refused one gives an empty optional and a reason.
const char* const kFragment = "uniform vec4 Color;\nout vec4 FragColor;\nvoid main() { FragColor = Color; }\n";

// The numbers 10 and 20 are the lines on which the vertex and fragment texts start; the #line
// checks below rely on them.
std::optional<BatchedSource> Batch(const std::string& vertex, const std::string& fragment, std::string& reason) {
    return BatchShaderSource(vertex, fragment, 10, 20, reason);
}

}  // namespace

TEST(BatchedShader, EveryValueGetsItsOwnFloatsOfTheRecordAndSamplersStayUniforms) {
    const std::string vertex =
        "uniform float Size;\nuniform mat4 Matrix;\nuniform highp vec3 Centre;\nuniform vec2 ScreenSize;\n"
        "uniform float Aspect;\nuniform sampler2D Picture;\nin vec3 aPosition;\n"
        "void main() { gl_Position = Matrix * vec4(Centre + aPosition * Size, 1.0); }\n";
    std::string reason;
    const auto batched = Batch(vertex, kFragment, reason);
    ASSERT_TRUE(batched) << reason;
    // One flag for each float of the record, set as a uniform claims it, so an overlap shows up at
    // the second claim.
    std::vector<bool> taken(static_cast<std::size_t>(batched->RecordFloats()), false);
    // Color is declared in the fragment source alone, yet shares the one record with the vertex
    // stage's values. Centre is declared with a precision qualifier and must still be found by its
    // plain name.
    for (const char* name : {"Size", "Matrix", "Centre", "ScreenSize", "Aspect", "Color"}) {
        SCOPED_TRACE(name);
        const BatchedUniform* uniform = batched->Find(name);
        ASSERT_NE(uniform, nullptr);
        ASSERT_GE(uniform->offset, 0);
        // An assertion, not an expectation: the loop below indexes taken with these offsets, which
        // must not run past its end.
        ASSERT_LE(uniform->offset + uniform->components, batched->RecordFloats());
        // A value stays inside one vec4 slot, or (a mat4) starts one.
        if (uniform->components <= 4)
            EXPECT_LE(uniform->offset % 4 + uniform->components, 4);
        else
            EXPECT_EQ(uniform->offset % 4, 0);
        for (int f = uniform->offset; f < uniform->offset + uniform->components; ++f) {
            EXPECT_FALSE(taken[static_cast<std::size_t>(f)]) << "float " << f << " shared";
            taken[static_cast<std::size_t>(f)] = true;
        }
    }
    // A sampler cannot travel in a record of floats, so it gets no place there and its declaration
    // stays in the source.
    EXPECT_EQ(batched->Find("Picture"), nullptr);
    EXPECT_NE(batched->vertexSource.find("uniform sampler2D Picture;"), std::string::npos);
    // The mat4's four slots, Color's one, and Size, Centre, ScreenSize and Aspect packed into two.
    EXPECT_EQ(batched->recordSlots, 7);
    EXPECT_FALSE(batched->readsVertexId);
    // The fragment stage's value comes from the vertex stage, flat.
    EXPECT_NE(batched->fragmentSource.find("flat in vec4 batchFragment_Color;"), std::string::npos);
    EXPECT_NE(batched->vertexSource.find("flat out vec4 batchFragment_Color;"), std::string::npos);
    // The files' line numbers go on where their text starts.
    EXPECT_NE(batched->vertexSource.find("#line 10\n"), std::string::npos);
    EXPECT_NE(batched->fragmentSource.find("#line 20\n"), std::string::npos);
}

// The extra inputs are declared but not used in main, so the declaration alone is enough to rule
// out bare positions.
TEST(BatchedShader, StreamedVerticesAreBarePositionsOnlyWhenNoOtherInputIsRead) {
    const struct {
        const char* inputs;
        bool positionsOnly;
    } kCases[] = {
        {"in vec3 aPosition;\n", true},
        {"in vec3 aPosition;\nin vec4 aColor;\n", false},
        {"in vec3 aPosition;\nin vec2 aTexCoord;\n", false},
        {"in vec3 aPosition;\nin vec3 aNormal;\n", false},
    };
    for (const auto& shader : kCases) {
        SCOPED_TRACE(shader.inputs);
        const std::string vertex = std::string("uniform vec4 ImmediateColor;\n") + shader.inputs +
                                   "void main() { gl_Position = vec4(aPosition, 1.0) * ImmediateColor; }\n";
        std::string reason;
        const auto batched = Batch(vertex, kFragment, reason);
        ASSERT_TRUE(batched) << reason;
        EXPECT_EQ(batched->positionsOnly, shader.positionsOnly);
    }
}

TEST(BatchedShader, WhatARecordCannotCarryIsRefusedWithWhy) {
    const struct {
        const char* vertex;
        const char* reason;
    } cases[] = {
        {"uniform int Count;\nvoid main() {}\n", "uniform \"Count\" is of type int"},
        {"uniform float Weights[4];\nvoid main() {}\n", "is not one plain name"},
        {"uniform float A, B;\nvoid main() {}\n", "is not one plain name"},
        {"uniform vec2 Color;\nvoid main() {}\n", "uniform \"Color\" is declared with two types"},
        {"void helper() {}\n", "has 0 main functions"},
        {"void mainly() {}\nvoid domain() {}\n", "has 0 main functions"},
        {"void main() {}\nvoid main(void) {}\n", "has 2 main functions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vertex);
        std::string reason;
        // The fragment source is accepted in the other tests, so a refusal here comes from the
        // vertex source or, for Color as a vec2, from the clash with the fragment's vec4.
        EXPECT_FALSE(Batch(c.vertex, kFragment, reason));
        // Only part of the message is compared, so its wording around that part may change.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    std::string reason;
    // Extra spaces and a void parameter list still make this a main function. The names mainly and
    // domain above do not, so main has to be matched as a whole word.
    const auto spaced = Batch("void helper() {}\nvoid  main ( void ) { helper(); }\n", kFragment, reason);
    ASSERT_TRUE(spaced) << reason;
    EXPECT_NE(spaced->vertexSource.find("void batchShaderMain() { helper(); }"), std::string::npos)
        << "the file's main is renamed where it stands";
    // Reading gl_VertexID is no ground for refusal: the source is still rewritten, and only the
    // flag tells the caller.
    const auto counting = Batch("void main() { gl_Position = vec4(float(gl_VertexID)); }\n", kFragment, reason);
    ASSERT_TRUE(counting) << reason;
    EXPECT_TRUE(counting->readsVertexId) << "its streamed draws go one by one";
}
