/*
 * Turns the text of a shader file into a ShaderFile: render state and drawing hints from the
 * header, and one GLSL source for each stage. ParseShaderFile walks the text once, line by line,
 * and a section variable decides whether a line is a directive, an include or plain GLSL. Helpers
 * return an empty string on success and otherwise the problem, to which the parser adds file and
 * line. The first problem ends the parse with no result. CompilableSource later puts the version
 * header before a stage's source, with line numbers that still match the file.
 */
#include "platform/render/ShaderFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/TextSplit.h"
#include "platform/render/GlslBounds.h"

namespace Platform {
namespace {

#if defined(__EMSCRIPTEN__) || defined(PLATFORM_GLES)
// GLSL ES has no default float precision in fragment shaders, so the header sets one; it must come
// after #version, which has to be first.
constexpr const char* kVersionHeader = "#version 300 es\nprecision highp float;\n";
#else
constexpr const char* kVersionHeader = "#version 330 core\n";
#endif

// Names are matched exactly, case included, by BlendFactor.
const std::pair<const char*, GLenum> kBlendFactors[] = {
    {"Zero", GL_ZERO},          {"One", GL_ONE},
    {"SrcAlpha", GL_SRC_ALPHA}, {"OneMinusSrcAlpha", GL_ONE_MINUS_SRC_ALPHA},
    {"DstAlpha", GL_DST_ALPHA}, {"OneMinusDstAlpha", GL_ONE_MINUS_DST_ALPHA},
    {"SrcColor", GL_SRC_COLOR}, {"OneMinusSrcColor", GL_ONE_MINUS_SRC_COLOR},
    {"DstColor", GL_DST_COLOR}, {"OneMinusDstColor", GL_ONE_MINUS_DST_COLOR},
};

using TextSplit::Words;

std::optional<GLenum> BlendFactor(const std::string& name) {
    for (const auto& [factorName, factor] : kBlendFactors)
        if (name == factorName) return factor;
    return std::nullopt;
}

// A word that is a number and nothing else; out-of-range and partly numeric
// words give nothing. Read without exceptions: the web build cannot catch them.
std::optional<float> Number(const std::string& word) {
    // Needed because strtof reads nothing from an empty string and stops at its start, which is
    // also its end, so the test below would accept it as 0.
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const float value = std::strtof(word.c_str(), &end);
    // "1.5px" stops at the p, short of the word's end, and is refused. "inf" and "nan" are read
    // whole and pass, so callers that cannot use them check for themselves.
    if (errno == ERANGE || end != word.c_str() + word.size()) return std::nullopt;
    return value;
}

// Reads "[CHANNEL] FIRST SECOND", two spreads and where a mesh keeps them
// (uv.x unless named), for the directive words[0]; "" on success, else what
// is wrong (`badNumbers` when the spreads are not two numbers).
std::string ReadSpreadPair(const std::vector<std::string>& words, const std::string& badNumbers, SpreadChannel& channel,
                           float& first, float& second) {
    static const std::pair<const char*, SpreadChannel> kChannels[] = {{"uv.x", SpreadChannel::UvX},
                                                                      {"normal.z", SpreadChannel::NormalZ},
                                                                      {"position.y", SpreadChannel::PositionY},
                                                                      {"position.z", SpreadChannel::PositionZ}};
    const std::string& directive = words[0];
    const auto arguments = words.size() - 1;
    channel = SpreadChannel::UvX;
    // Three arguments mean that the first one names the channel; with two, the default set above
    // stands.
    if (arguments == 3) {
        const auto named = std::find_if(std::begin(kChannels), std::end(kChannels),
                                        [&](const auto& known) { return words[1] == known.first; });
        if (named == std::end(kChannels))
            return directive + " reads uv.x, normal.z, position.y or position.z, not \"" + Log::Excerpt(words[1]) +
                   "\"";
        channel = named->second;
    }
    // For "#spread_within normal.z 0 1" there are 3 arguments, so the numbers are words 2 and 3;
    // without the channel they are words 1 and 2. With any other count no word is read, which
    // keeps the indexing in range, and the caller's message is returned.
    const std::size_t at = arguments == 3 ? 2 : 1;
    const auto one = arguments == 2 || arguments == 3 ? Number(words[at]) : std::nullopt;
    const auto two = arguments == 2 || arguments == 3 ? Number(words[at + 1]) : std::nullopt;
    // NaN compares unequal to itself: refused as not a number.
    if (!one || !two || std::isnan(*one) || std::isnan(*two)) return badNumbers;
    first = *one;
    second = *two;
    return "";
}

// Reads one header directive into `file`; "" on success, else what is wrong.
std::string ReadDirective(const std::vector<std::string>& words, ShaderFile& file) {
    const std::string& directive = words[0];
    const auto arguments = words.size() - 1;
    if (directive == "#blend") {
        if (arguments == 1 && words[1] == "off") {
            // The factors keep their defaults, as each directive is taken at most once.
            file.state.blend = false;
            return "";
        }
        if (arguments != 2) return "#blend takes two factors or \"off\"";
        const auto source = BlendFactor(words[1]);
        const auto destination = BlendFactor(words[2]);
        if (!source) return "unknown blend factor \"" + Log::Excerpt(words[1]) + "\"";
        if (!destination) return "unknown blend factor \"" + Log::Excerpt(words[2]) + "\"";
        // Set only after both names are known, so blending is never on with just one factor read.
        file.state.blend = true;
        file.state.sourceFactor = *source;
        file.state.destinationFactor = *destination;
        return "";
    }
    if (directive == "#cull") {
        if (arguments == 1 && words[1] == "off")
            file.state.cull = CullMode::Off;
        else if (arguments == 1 && words[1] == "back")
            file.state.cull = CullMode::Back;
        else if (arguments == 1 && words[1] == "front")
            file.state.cull = CullMode::Front;
        else
            return "#cull takes off, back or front";
        return "";
    }
    if (directive == "#depth") {
        if (arguments == 1 && words[1] == "off")
            file.state.depth = DepthMode::Off;
        else if (arguments == 1 && words[1] == "less")
            file.state.depth = DepthMode::Less;
        else if (arguments == 1 && words[1] == "lequal")
            file.state.depth = DepthMode::LessEqual;
        else
            return "#depth takes off, less or lequal";
        return "";
    }
    if (directive == "#alpha_from") {
        if (arguments != 1) return "#alpha_from takes one colour property name";
        file.alphaFrom = words[1];
        return "";
    }
    if (directive == "#opaque_from") {
        if (arguments != 1) return "#opaque_from takes one colour property name";
        file.opaqueFrom = words[1];
        return "";
    }
    if (directive == "#spread_within") {
        constexpr const char* kBadRange = "#spread_within takes two numbers, the lower first";
        float low = 0, high = 0;
        const std::string problem = ReadSpreadPair(words, kBadRange, file.spreadWithin.channel, low, high);
        if (!problem.empty()) return problem;
        // Equal ends are allowed and leave a range of one value, which SpreadRange::Holds accepts
        // as both ends count.
        if (!(low <= high)) return kBadRange;
        file.spreadWithin = {true, low, high, file.spreadWithin.channel};
        return "";
    }
    if (directive == "#band_of_loops") {
        constexpr const char* kBadLoops = "#band_of_loops takes the spreads of two different loops, the outer first";
        float outer = 0, inner = 0;
        const std::string problem = ReadSpreadPair(words, kBadLoops, file.bandOfLoops.channel, outer, inner);
        if (!problem.empty()) return problem;
        // Only equality is refused: the outer spread may be the larger or the smaller number, so
        // no order can be checked here.
        if (outer == inner) return kBadLoops;
        file.bandOfLoops = {true, outer, inner, file.bandOfLoops.channel};
        return "";
    }
    if (directive == "#circle_detail") {
        // The sagitta is the last word in both forms: word 2 after a radius alone, word 3 when a
        // matrix stands between. A wrong count gives no number and falls into the same message.
        const auto sagitta = arguments == 2 || arguments == 3 ? Number(words[arguments]) : std::nullopt;
        // Written as !(x > 0) so that NaN is refused along with zero and negatives; infinity
        // passes that test and needs its own.
        if (!sagitta || !(*sagitta > 0) || !std::isfinite(*sagitta))
            return "#circle_detail takes a radius property, optionally a matrix property, and a positive sagitta in "
                   "pixels";
        file.circleDetail = {words[1], arguments == 3 ? words[2] : "", *sagitta};
        return "";
    }
    if (directive == "#holds_outlines") {
        // Three is the least that gives a path, a size property and one radius; every further word
        // is one more radius.
        if (arguments < 3)
            return "#holds_outlines takes the outline's shader path, its size property and radius properties";
        file.heldOutlines = {words[1], words[2], std::vector<std::string>(words.begin() + 3, words.end())};
        return "";
    }
    if (directive == "#bounds") {
        const std::string kind = arguments > 0 ? words[1] : "";
        // The counts include the kind itself: a circle needs a centre and one radius, so 3, and
        // has no upper limit; a box has 4 values and perhaps a corner, so 5 or 6. A circle's
        // optional matrix is not told apart from its radii here.
        const bool fits = (kind == "circle" && arguments >= 3) ||
                          (kind == "box" && (arguments == 5 || arguments == 6)) ||
                          (kind == "segment" && arguments == 3) || (kind == "vertices" && arguments <= 2);
        if (!fits)
            return "#bounds takes circle CENTRE RADIUS... [MATRIX], box X Y WIDTH HEIGHT [CORNER], segment START END "
                   "or vertices [MATRIX]";
        // A form that fits has at least the kind, so begin() + 2 is at most the end; "vertices"
        // alone gives an empty list.
        file.bounds = {kind, std::vector<std::string>(words.begin() + 2, words.end())};
        return "";
    }
    return "unknown directive \"" + Log::Excerpt(directive) +
           "\" (expected #blend, #cull, #depth, #alpha_from, #opaque_from, #spread_within, #band_of_loops, "
           "#circle_detail, #holds_outlines, #bounds, "
           "#vertex or #fragment)";
}

// An include file is plain GLSL: it may not start stages, include others or
// define macros.
std::string CheckIncludeText(const std::string& text) {
    int lineNumber = 0;
    std::string problem;
    // One scanner sees all lines of the include in order, so it can carry what it needs from one
    // line to the next.
    GlslBounds::MacroScanner macros;
    TextSplit::ForEachLine(text, [&](std::string line) {
        ++lineNumber;
        // Files with CRLF line ends leave a carriage return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> words = Words(line);
        if (!words.empty() && (words[0] == "#vertex" || words[0] == "#fragment" || words[0] == "#include"))
            problem = Log::Excerpt(words[0]) + " is not allowed in an include file";
        else
            problem = macros.Check(line);
        if (!problem.empty()) problem = "line " + std::to_string(lineNumber) + ": " + problem;
        // False stops the walk at the first bad line; going on would let the next good line
        // overwrite `problem`.
        return problem.empty();
    });
    return problem;
}

}  // namespace

// Fills a local ShaderFile that is given out only when the whole text passed, so a caller never
// sees a half-read one. Both stages are required, in either order, and header directives count
// only before the first stage marker: after it, such a line is handled as GLSL.
std::optional<ShaderFile> ParseShaderFile(const std::string& text, const std::string& fileName, std::string& error,
                                          const ShaderIncludeReader& readInclude) {
    enum class Section { Header, Vertex, Fragment };
    ShaderFile file;
    Section section = Section::Header;
    bool sawVertex = false, sawFragment = false;
    std::set<std::string> directivesSeen;
    // Includes taken so far, per stage: a second copy of one would only
    // duplicate its definitions (and multiply what the compiler gets).
    std::set<std::string> includedInStage[2];
    GlslBounds::MacroScanner macrosInStage[2];
    // Counted over both stages together, while repeats are looked for in each stage alone, so one
    // path may serve both and then counts twice.
    int includes = 0;
    const std::string shownName = Log::Excerpt(fileName, Log::kPathExcerptLength);
    int lineNumber = 0;
    // Returns false so that a line can be refused and reported in one statement; `lineNumber` is
    // the line being read.
    auto fail = [&](const std::string& what) {
        error = shownName + ":" + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    const auto readLine = [&](std::string line) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> words = Words(line);
        // A marker must stand alone on its line; with more words after it, the line is treated
        // like any other of its section.
        const bool stageMarker = words.size() == 1 && (words[0] == "#vertex" || words[0] == "#fragment");
        if (stageMarker) {
            const bool vertex = words[0] == "#vertex";
            if (vertex ? sawVertex : sawFragment) return fail(words[0] + " appears twice");
            (vertex ? sawVertex : sawFragment) = true;
            section = vertex ? Section::Vertex : Section::Fragment;
            (vertex ? file.vertexFirstLine : file.fragmentFirstLine) = lineNumber + 1;
            return true;
        }
        // Null while still in the header, which the branches below use to tell directives from
        // GLSL.
        std::string* stage = section == Section::Vertex     ? &file.vertexSource
                             : section == Section::Fragment ? &file.fragmentSource
                                                            : nullptr;
        if (!words.empty() && words[0] == "#include") {
            if (!stage) return fail("#include belongs inside #vertex or #fragment");
            if (words.size() != 2) return fail("#include takes one resource path");
            if (!readInclude) return fail("#include is not available here");
            const std::string shownInclude = "#include " + Log::Excerpt(words[1]);
            if (!includedInStage[section == Section::Vertex ? 0 : 1].insert(words[1]).second)
                return fail(shownInclude + ": already included in this stage; each include is taken once");
            // Raised before the comparison, so exactly kMaxShaderIncludes includes pass and the
            // next one fails.
            if (++includes > kMaxShaderIncludes)
                return fail(shownInclude + ": more than " + std::to_string(kMaxShaderIncludes) +
                            " includes in one shader file");
            std::string includeError;
            const std::size_t sourceBytes = file.vertexSource.size() + file.fragmentSource.size();
            // The reader is told how many bytes are left. The subtraction cannot wrap below zero,
            // because the check at the end of each line has kept the sum within the limit.
            const auto included = readInclude(words[1], kMaxShaderSourceBytes - sourceBytes, includeError);
            if (!included) return fail(shownInclude + ": " + includeError);
            const std::string problem = CheckIncludeText(*included);
            if (!problem.empty()) return fail(shownInclude + ": " + problem);
            // Source string 1 is the include, so compiler messages tell its lines
            // from the file's; the file's numbering resumes after it.
            *stage += "#line 1 1\n" + *included + (included->empty() || included->back() == '\n' ? "" : "\n") +
                      "#line " + std::to_string(lineNumber + 1) + " 0\n";
        } else if (stage) {
            // Blank lines and comments are appended too, so that each line of the source still
            // matches one of the file.
            const std::string problem = macrosInStage[section == Section::Vertex ? 0 : 1].Check(line);
            if (!problem.empty()) return fail(problem);
            *stage += line + "\n";
        } else if (!words.empty() && words[0].rfind("//", 0) != 0) {
            // Blank lines and lines starting with // are skipped in the header. A second use of a
            // directive is refused even when it says the same.
            if (!directivesSeen.insert(words[0]).second) return fail(Log::Excerpt(words[0]) + " appears twice");
            const std::string problem = ReadDirective(words, file);
            if (!problem.empty()) return fail(problem);
        }
        // Bounds what the compiler is given, not only the file: includes expand it.
        if (file.vertexSource.size() + file.fragmentSource.size() > kMaxShaderSourceBytes)
            return fail("the shader's source grows past " + std::to_string(kMaxShaderSourceBytes) +
                        " bytes here (with its includes)");
        return true;
    };
    if (!TextSplit::ForEachLine(text, readLine)) return std::nullopt;
    if (!sawVertex) {
        error = shownName + ": no #vertex section";
        return std::nullopt;
    }
    if (!sawFragment) {
        error = shownName + ": no #fragment section";
        return std::nullopt;
    }
    // Runs only when both stages are complete, since the size after inlining depends on the whole
    // source, includes among it.
    for (const auto& [marker, source, firstLine] :
         {std::tuple("#vertex", &file.vertexSource, file.vertexFirstLine),
          std::tuple("#fragment", &file.fragmentSource, file.fragmentFirstLine)}) {
        const std::string problem = GlslBounds::CheckInlinedSize(*source);
        if (!problem.empty()) {
            // One less than the first source line is the marker's own line, which is where the
            // message points.
            error = shownName + ":" + std::to_string(firstLine - 1) + ": " + marker + ": " + problem;
            return std::nullopt;
        }
    }
    return file;
}

// The header adds lines of its own, and #line undoes that shift: with firstLine 9, the body's
// first line counts as 9 in compiler messages. No source string is named, so it stays 0, the
// number that marks the file itself beside the 1 of includes.
std::string CompilableSource(const std::string& body, int firstLine) {
    return std::string(kVersionHeader) + "#line " + std::to_string(firstLine) + "\n" + body;
}

}  // namespace Platform
