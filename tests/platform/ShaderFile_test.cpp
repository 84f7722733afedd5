// The shader file reader: header directives, the two stages with the lines
// they start at, and errors that name the file and line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/ShaderFile.h"

using namespace Platform;

// Feeds small shader texts to ParseShaderFile and checks either the parsed result or the wording
// of the refusal. The parser takes the text, a display name for messages, an error string to fill
// and, optionally, a reader that supplies the text of includes; it gives back an empty optional on
// failure. The tests go from a full header through each directive's forms and defaults to refused
// files, then to includes and the limits on what a file may expand to. Nothing is read from disk
// or compiled by the GL: sources and include readers are in-memory strings and lambdas.
TEST(ShaderFile, ReadsTheHeaderAndBothStagesWithTheirFirstLines) {
    const std::string text =
        "// a comment\n"
        "#blend SrcAlpha OneMinusSrcAlpha\n"
        "\n"
        "#cull back\n"
        "#depth lequal\n"
        "#alpha_from Color\n"
        "#opaque_from Tint\n"
        "#spread_within -0.125 0.25\n"
        "#circle_detail Size Matrix 0.35\n"
        "#holds_outlines Gfx/Shader/CircleShader Size SizeStart SizeEnd\n"
        "#vertex\n"
        "void main() {}\n"
        "#fragment\n"
        "out vec4 FragColor;\n"
        "void main() { FragColor = vec4(1.0); }\n";
    std::string error;
    const auto file = ParseShaderFile(text, "Circle.glsl", error);
    ASSERT_TRUE(file) << error;
    EXPECT_TRUE(file->state.blend);
    EXPECT_EQ(file->state.sourceFactor, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(file->state.destinationFactor, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(file->state.cull, CullMode::Back);
    EXPECT_EQ(file->state.depth, DepthMode::LessEqual);
    EXPECT_EQ(file->alphaFrom, "Color");
    EXPECT_EQ(file->opaqueFrom, "Tint");
    EXPECT_EQ(file->vertexSource, "void main() {}\n");
    EXPECT_TRUE(file->spreadWithin.limited);
    // Both limits are exact binary fractions, so plain equality holds for them. 0.35 below is not,
    // and passes only if the parser rounds to the same float as the literal.
    EXPECT_EQ(file->spreadWithin.min, -0.125f);
    EXPECT_EQ(file->spreadWithin.max, 0.25f);
    // The directive named no channel, so this is the default rather than a parsed value.
    EXPECT_EQ(file->spreadWithin.channel, SpreadChannel::UvX);
    EXPECT_EQ(file->circleDetail.radius, "Size");
    EXPECT_EQ(file->circleDetail.matrix, "Matrix");
    EXPECT_EQ(file->circleDetail.sagittaPixels, 0.35f);
    EXPECT_EQ(file->heldOutlines.shaderPath, "Gfx/Shader/CircleShader");
    EXPECT_EQ(file->heldOutlines.size, "Size");
    EXPECT_EQ(file->heldOutlines.radii, (std::vector<std::string>{"SizeStart", "SizeEnd"}));
    EXPECT_EQ(file->vertexFirstLine, 12);
    EXPECT_EQ(file->fragmentSource, "out vec4 FragColor;\nvoid main() { FragColor = vec4(1.0); }\n");
    EXPECT_EQ(file->fragmentFirstLine, 14);

    const std::string compilable = CompilableSource(file->fragmentSource, file->fragmentFirstLine);
    // GLSL allows only white space and comments before #version, so it must come ahead of the
    // #line directive. A find result of 0 means the text starts with it.
    EXPECT_EQ(compilable.rfind("#version ", 0), 0u);
    // The #line directive stands directly before the stage's first line, so a compiler message
    // about that line says 14, as in the file, whatever was put in front of it.
    EXPECT_NE(compilable.find("#line 14\nout vec4 FragColor;"), std::string::npos) << compilable;
}

TEST(ShaderFile, BoundsNameTheirKindAndProperties) {
    const struct {
        const char* line;
        const char* kind;
        std::vector<std::string> properties;
    } cases[] = {
        {"#bounds circle Position SizeStart SizeEnd Matrix", "circle", {"Position", "SizeStart", "SizeEnd", "Matrix"}},
        {"#bounds box X Y Width Height", "box", {"X", "Y", "Width", "Height"}},
        {"#bounds box X Y Width Height Arc", "box", {"X", "Y", "Width", "Height", "Arc"}},
        {"#bounds segment PositionStart PositionEnd", "segment", {"PositionStart", "PositionEnd"}},
        {"#bounds vertices", "vertices", {}},
        {"#bounds vertices RotationMatrix", "vertices", {"RotationMatrix"}},
    };
    // The names are kept as one flat list in written order, with no mark for which is a radius,
    // corner or matrix. A reader of the bounds has to tell them apart by kind and count: five
    // names on a box mean the last is the corner, and one on vertices is the matrix.
    for (const auto& c : cases) {
        std::string error;
        const auto file = ParseShaderFile(std::string(c.line) + "\n#vertex\n#fragment\n", "Shape.glsl", error);
        ASSERT_TRUE(file) << error;
        EXPECT_EQ(file->bounds.kind, c.kind);
        EXPECT_EQ(file->bounds.properties, c.properties);
    }
}

TEST(ShaderFile, UnsetStateIsNoBlendNoCullNoDepth) {
    std::string error;
    const auto file = ParseShaderFile("#vertex\n#fragment\n", "Plain.glsl", error);
    ASSERT_TRUE(file) << error;
    // Whole-state equality also covers the blend factors, which the single checks below leave out.
    EXPECT_EQ(file->state, RenderState());
    EXPECT_FALSE(file->state.blend);
    EXPECT_EQ(file->state.cull, CullMode::Off);
    EXPECT_EQ(file->state.depth, DepthMode::Off);
    EXPECT_EQ(file->alphaFrom, "");
    EXPECT_FALSE(file->spreadWithin.limited);
    EXPECT_EQ(file->circleDetail.radius, "");
}

TEST(ShaderFile, ASpreadRangeAndABandsLoopsNameWhereTheMeshKeepsItsSpread) {
    // The words carry their own trailing space, so the empty one yields "#spread_within 0 1" and
    // "normal.z " yields "#spread_within normal.z 0 1" from the same concatenation.
    const struct {
        const char* channelWord;
        SpreadChannel channel;
    } cases[] = {{"", SpreadChannel::UvX},
                 {"uv.x ", SpreadChannel::UvX},
                 {"normal.z ", SpreadChannel::NormalZ},
                 {"position.y ", SpreadChannel::PositionY},
                 {"position.z ", SpreadChannel::PositionZ}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channelWord);
        const std::string text = std::string("#spread_within ") + c.channelWord + "0 1\n#band_of_loops " +
                                 c.channelWord + "0.9375 -0.9375\n#vertex\n#fragment\n";
        std::string error;
        const auto file = ParseShaderFile(text, "Spread.glsl", error);
        ASSERT_TRUE(file) << error;
        // The initialiser follows the member order of SpreadRange: limited, lower, upper, channel.
        // Reordering those members would change what this line means.
        EXPECT_EQ(file->spreadWithin, (SpreadRange{true, 0, 1, c.channel}));
        EXPECT_TRUE(file->bandOfLoops.declared);
        // 0.9375 is 15/16 and so exact as a float. The outer loop is the first number written,
        // kept in that order.
        EXPECT_EQ(file->bandOfLoops.outer, 0.9375f);
        EXPECT_EQ(file->bandOfLoops.inner, -0.9375f);
        EXPECT_EQ(file->bandOfLoops.channel, c.channel);
    }
    std::string error;
    const auto plain = ParseShaderFile("#vertex\n#fragment\n", "Plain.glsl", error);
    ASSERT_TRUE(plain) << error;
    // A separate flag tells whether the directive was there, so no particular pair of spreads has
    // to stand for "none".
    EXPECT_FALSE(plain->bandOfLoops.declared);
}

TEST(ShaderFile, ACircleDetailMayLeaveTheMatrixOut) {
    std::string error;
    const auto file = ParseShaderFile("#circle_detail Size 0.35\n#vertex\n#fragment\n", "Slice.glsl", error);
    ASSERT_TRUE(file) << error;
    // With two words the second must be the sagitta; with three, the middle one is the matrix. An
    // absent matrix is left as an empty name.
    EXPECT_EQ(file->circleDetail.radius, "Size");
    EXPECT_EQ(file->circleDetail.matrix, "");
    EXPECT_EQ(file->circleDetail.sagittaPixels, 0.35f);
}

TEST(ShaderFile, BadFilesAreRefusedStartingWithTheFileLineAndProblem) {
    const char* const kBadBounds =
        "Bad.glsl:1: #bounds takes circle CENTRE RADIUS... [MATRIX], box X Y WIDTH HEIGHT [CORNER], segment START "
        "END or vertices [MATRIX]";
    const char* const kBadCircleDetail =
        "Bad.glsl:1: #circle_detail takes a radius property, optionally a matrix property, and a positive sagitta in "
        "pixels";
    const char* const kBadBand = "Bad.glsl:1: #band_of_loops takes the spreads of two different loops, the outer first";
    struct Case {
        const char* text;
        const char* error;
    };
    // Line numbers count comments and blank lines, so "#zwrite" after two empty lines is reported
    // at 3. A missing stage has no line to point at, so only the file is named. Numbers must be
    // used up whole and be finite floats: "1x", "nan", "inf" and 1e99, beyond a float's range of
    // about 3.4e38, are refused. A second directive of a kind is an error even when the first was
    // "#blend off".
    const Case cases[] = {
        {"#blend SrcAlpha Sideways\n#vertex\n#fragment\n", "Bad.glsl:1: unknown blend factor \"Sideways\""},
        {"// ok\n#blend One\n#vertex\n#fragment\n", "Bad.glsl:2: #blend takes two factors or \"off\""},
        {"#cull sideways\n#vertex\n#fragment\n", "Bad.glsl:1: #cull takes off, back or front"},
        {"#depth always\n#vertex\n#fragment\n", "Bad.glsl:1: #depth takes off, less or lequal"},
        {"#alpha_from\n#vertex\n#fragment\n", "Bad.glsl:1: #alpha_from takes one colour property name"},
        {"#opaque_from Color Tint\n#vertex\n#fragment\n", "Bad.glsl:1: #opaque_from takes one colour property name"},
        {"#spread_within 0.5\n#vertex\n#fragment\n", "Bad.glsl:1: #spread_within takes two numbers, the lower first"},
        {"#spread_within 1 0\n#vertex\n#fragment\n", "Bad.glsl:1: #spread_within takes two numbers, the lower first"},
        {"#spread_within 0 1x\n#vertex\n#fragment\n", "Bad.glsl:1: #spread_within takes two numbers, the lower first"},
        {"#spread_within nan 1\n#vertex\n#fragment\n", "Bad.glsl:1: #spread_within takes two numbers, the lower first"},
        {"#spread_within 0 1e99\n#vertex\n#fragment\n",
         "Bad.glsl:1: #spread_within takes two numbers, the lower first"},
        {"#spread_within uv.y 0 1\n#vertex\n#fragment\n",
         "Bad.glsl:1: #spread_within reads uv.x, normal.z, position.y or position.z, not \"uv.y\""},
        {"#spread_within normal.z 1\n#vertex\n#fragment\n",
         "Bad.glsl:1: #spread_within takes two numbers, the lower first"},
        {"#band_of_loops 0.5\n#vertex\n#fragment\n", kBadBand},
        {"#band_of_loops 0.5 0.5\n#vertex\n#fragment\n", kBadBand},
        {"#band_of_loops 0.5 nan\n#vertex\n#fragment\n", kBadBand},
        {"#band_of_loops uv.x 0.5 -0.5 0\n#vertex\n#fragment\n", kBadBand},
        {"#band_of_loops color.a 0.5 -0.5\n#vertex\n#fragment\n",
         "Bad.glsl:1: #band_of_loops reads uv.x, normal.z, position.y or position.z, not \"color.a\""},
        {"#band_of_loops 1 -1\n#band_of_loops 1 -1\n#vertex\n#fragment\n", "Bad.glsl:2: #band_of_loops appears twice"},
        {"#circle_detail Size\n#vertex\n#fragment\n", kBadCircleDetail},
        {"#circle_detail Size Matrix 0\n#vertex\n#fragment\n", kBadCircleDetail},
        {"#circle_detail Size Matrix wide\n#vertex\n#fragment\n", kBadCircleDetail},
        {"#circle_detail Size inf\n#vertex\n#fragment\n", kBadCircleDetail},
        {"#circle_detail Size Matrix 0.3 more\n#vertex\n#fragment\n", kBadCircleDetail},
        {"#holds_outlines Gfx/Shader/CircleShader Size\n#vertex\n#fragment\n",
         "Bad.glsl:1: #holds_outlines takes the outline's shader path, its size property and radius properties"},
        {"#bounds\n#vertex\n#fragment\n", kBadBounds},
        {"#bounds circle Position\n#vertex\n#fragment\n", kBadBounds},
        {"#bounds box X Y Width\n#vertex\n#fragment\n", kBadBounds},
        {"#bounds segment Start\n#vertex\n#fragment\n", kBadBounds},
        {"#bounds vertices Matrix Other\n#vertex\n#fragment\n", kBadBounds},
        {"#bounds ellipse Centre A B\n#vertex\n#fragment\n", kBadBounds},
        {"\n\n#zwrite on\n#vertex\n#fragment\n", "Bad.glsl:3: unknown directive \"#zwrite\""},
        {"uniform float x;\n#vertex\n#fragment\n", "Bad.glsl:1: unknown directive \"uniform\""},
        {"#vertex\nvoid main() {}\n", "Bad.glsl: no #fragment section"},
        {"#fragment\nvoid main() {}\n", "Bad.glsl: no #vertex section"},
        {"#vertex\n#fragment\n#vertex\n", "Bad.glsl:3: #vertex appears twice"},
        {"#circle_detail Size 0.3\n// finer\n#circle_detail Size 0.1\n#vertex\n#fragment\n",
         "Bad.glsl:3: #circle_detail appears twice"},
        {"#blend off\n#blend One One\n#vertex\n#fragment\n", "Bad.glsl:2: #blend appears twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ParseShaderFile(c.text, "Bad.glsl", error));
        // Only the start of the message is compared, so the parser may add detail after it without
        // breaking these cases.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(ShaderFile, AnIncludeIsPlacedInItsStageAndTheFileNumberingResumesAfterIt) {
    // A reader returns the include's text, or fills the error and returns nullopt. The unnamed
    // number is the most bytes it may return, which this small text has no need to check.
    const ShaderIncludeReader reader = [](const std::string& path, std::size_t,
                                          std::string& error) -> std::optional<std::string> {
        // The text has no final newline on purpose: the parser must add one, or the #line
        // directive that follows would be glued to the last line of the include.
        if (path == "Gfx/Shader/Shared") return std::string("float Shared() { return 1.0; }");
        error = "no such include";
        return std::nullopt;
    };
    std::string error;
    const auto file =
        ParseShaderFile("#vertex\n#include Gfx/Shader/Shared\nvoid main() {}\n#fragment\n", "A.glsl", error, reader);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->vertexSource, "#line 1 1\nfloat Shared() { return 1.0; }\n#line 3 0\nvoid main() {}\n");
    // A stage needs its marker but no content.
    EXPECT_EQ(file->fragmentSource, "");

    struct Case {
        const char* text;
        const char* error;
    };
    // The error points at the #include line in the file. When the reader fails, its own words
    // follow the path, as with "no such include".
    const Case cases[] = {
        {"#include Gfx/Shader/Shared\n#vertex\n#fragment\n", "A.glsl:1: #include belongs inside #vertex or #fragment"},
        {"#vertex\n#include\n#fragment\n", "A.glsl:2: #include takes one resource path"},
        {"#vertex\n#fragment\n#include Gfx/Shader/Gone\n", "A.glsl:3: #include Gfx/Shader/Gone: no such include"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(ParseShaderFile(c.text, "A.glsl", error, reader));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    // Without a reader, a file with an include is refused instead of losing the line silently.
    EXPECT_FALSE(ParseShaderFile("#vertex\n#include Gfx/Shader/Shared\n#fragment\n", "A.glsl", error));
    EXPECT_EQ(error, "A.glsl:2: #include is not available here");

    const ShaderIncludeReader nesting = [](const std::string&, std::size_t,
                                           std::string&) -> std::optional<std::string> {
        return std::string("// ok\n#include Gfx/Shader/Other\n");
    };
    EXPECT_FALSE(ParseShaderFile("#vertex\n#include Gfx/Shader/Shared\n#fragment\n", "A.glsl", error, nesting));
    EXPECT_EQ(error, "A.glsl:2: #include Gfx/Shader/Shared: line 2: #include is not allowed in an include file");
}

// What a file expands to is bounded, not only its own size: each include once
// per stage, a count of includes, and the source both stages reach. Each
// bound is an error at the line that crossed it, and nothing is read past it.
TEST(ShaderFile, WhatAFileExpandsToIsBoundedAtTheLineThatCrossesTheBound) {
    std::vector<std::pair<std::string, std::size_t>> reads;  // path, the most it could grow by
    // Two of these alone come to the cap at most, so the second is refused only because the parser
    // counts more than the include's own text.
    const std::string big(kMaxShaderSourceBytes / 2, ' ');
    const ShaderIncludeReader reader = [&](const std::string& path, std::size_t maxBytes,
                                           std::string& error) -> std::optional<std::string> {
        // Recorded before the size check, so a read that is then refused still counts; that is why
        // the case with two big includes expects 2.
        reads.emplace_back(path, maxBytes);
        const std::string text = path.rfind("Big", 0) == 0 ? big : "float Shared() { return 1.0; }\n";
        // The reader enforces the allowance itself, so an oversized file can be turned away before
        // its text is handed over.
        if (text.size() > maxBytes) {
            error = "the file has " + std::to_string(text.size()) + " bytes";
            return std::nullopt;
        }
        return text;
    };
    const auto lines = [](const std::string& line, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += line + "\n";
        return text;
    };
    std::string distinct;
    // Runs up to and including the limit, which makes one include more than allowed, each with its
    // own path so that the rule against repeats does not fire first.
    for (int i = 0; i <= kMaxShaderIncludes; ++i) distinct += "#include Part" + std::to_string(i) + "\n";
    // 1023 characters and the newline make 1024 bytes a line.
    const std::string kilobyteLine(1023, 'x');
    struct Case {
        const char* name;
        std::string text;
        std::string error;
        std::size_t reads;
    };
    const std::size_t linesToCrossTheCap = kMaxShaderSourceBytes / (kilobyteLine.size() + 1) + 1;
    const Case cases[] = {
        {"the same include 10,000 times", "#vertex\n" + lines("#include Gfx/Shader/Shared", 10000) + "#fragment\n",
         "A.glsl:3: #include Gfx/Shader/Shared: already included in this stage", 1},
        {"one include too many", "#vertex\n" + distinct + "#fragment\n",
         "A.glsl:" + std::to_string(kMaxShaderIncludes + 2) + ": #include Part" + std::to_string(kMaxShaderIncludes) +
             ": more than " + std::to_string(kMaxShaderIncludes) + " includes",
         static_cast<std::size_t>(kMaxShaderIncludes)},
        {"includes past the source cap", "#vertex\n#include Big1\n#fragment\n#include Big2\n",
         "A.glsl:4: #include Big2: the file has", 2},
        {"plain lines past the source cap", "#vertex\n" + lines(kilobyteLine, 300) + "#fragment\n",
         "A.glsl:" + std::to_string(1 + linesToCrossTheCap) + ": the shader's source grows past " +
             std::to_string(kMaxShaderSourceBytes) + " bytes",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one reader and its record, so the count must start from zero each time.
        reads.clear();
        std::string error;
        EXPECT_FALSE(ParseShaderFile(c.text, "A.glsl", error, reader));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(reads.size(), c.reads);
    }
    // The second big include may add only what the first left of the cap.
    reads.clear();
    std::string error;
    ParseShaderFile("#vertex\n#include Big1\n#fragment\n#include Big2\n", "A.glsl", error, reader);
    ASSERT_EQ(reads.size(), 2u);
    // The first include is offered the full cap: the #vertex line before it costs nothing.
    EXPECT_EQ(reads[0].second, kMaxShaderSourceBytes);
    // The allowance is shared by both stages, not renewed at #fragment. What is left is less than
    // half the cap, so the second big include cannot fit.
    EXPECT_LT(reads[1].second, big.size());

    // What the shipped shaders do stays allowed: the same include in both stages.
    const std::string allowed =
        "#vertex\n#include Gfx/Shader/Shared\n#include Part1\n#fragment\n#include Gfx/Shader/Shared\n";
    const auto file = ParseShaderFile(allowed, "A.glsl", error, reader);
    ASSERT_TRUE(file) << error;
    EXPECT_NE(file->fragmentSource.find("float Shared()"), std::string::npos);
}

// What the GL's compiler would multiply is refused as well: macros (however
// the preprocessor could be made to see one) and calls within calls, which
// the compiler inlines.
TEST(ShaderFile, MacrosAndCallsThatWouldMultiplyTheSourceAreRefused) {
    const ShaderIncludeReader reader = [](const std::string& path, std::size_t,
                                          std::string&) -> std::optional<std::string> {
        return std::string(path == "Gfx/Shader/Macro" ? "// shared\n#define TWICE(x) (x + x)\n" : "float Shared;\n");
    };
    const std::string define = "#define is not allowed";
    const std::string splice = "a line may not end in a backslash";
    struct Case {
        std::string stage;
        std::string error;  // "" when allowed
    };
    const Case cases[] = {
        {"#define A (B + B)\n", "A.glsl:2: " + define},
        {"  #  define A 1\n", "A.glsl:2: " + define},
        {"#/* hidden */define A 1\n", "A.glsl:2: " + define},
        {"/* a comment\n   that ends */ #define A 1\n", "A.glsl:3: " + define},
        {"float a; \\\n", "A.glsl:2: " + splice},
        {"// a comment \\\n#define A\n", "A.glsl:2: " + splice},
        {"#include Gfx/Shader/Macro\n", "A.glsl:2: #include Gfx/Shader/Macro: line 2: " + define},
        {"// we define nothing here\n#if 1\nfloat defined_value;\n#endif\n", ""},
        {"/* #define A 1\n#define B 2 */\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        std::string error;
        const auto file = ParseShaderFile("#vertex\n" + c.stage + "#fragment\n", "A.glsl", error, reader);
        // An empty expected error means the file must parse, so one check serves both kinds of
        // case.
        EXPECT_EQ(file.has_value(), c.error.empty()) << error;
        if (!c.error.empty()) {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }

    // Each level calls the one below twice: a few hundred bytes of source that
    // inline to twice as much per level.
    const auto doubling = [](int levels) {
        std::string text = "#vertex\nfloat F0(float x) { return sin(x); }\n";
        for (int i = 1; i <= levels; ++i)
            text += "float F" + std::to_string(i) + "(float x) { return F" + std::to_string(i - 1) + "(x) + F" +
                    std::to_string(i - 1) + "(x * 1.5); }\n";
        return text + "void main() { gl_Position = vec4(F" + std::to_string(levels) + "(1.0)); }\n#fragment\n";
    };
    std::string error;
    EXPECT_TRUE(ParseShaderFile(doubling(10), "A.glsl", error)) << "about 53 KB inlined: " << error;
    // Forty levels would mean 2^40 copies of F0, so the size has to be worked out by counting,
    // never by expanding the text.
    EXPECT_FALSE(ParseShaderFile(doubling(40), "A.glsl", error));
    // F10 is still under 65536 bytes at about 53 KB; F11 calls it twice and passes the limit, so
    // it is the function named, not F40 or main. The line given is that of the #vertex marker, not
    // of the function.
    EXPECT_EQ(error,
              "A.glsl:1: #vertex: function F11 would be more than 65536 bytes with its calls inlined (each call "
              "copies its callee, and calls within calls multiply)");
}
