#pragma once
// What a GLSL stage costs the GL's compiler beyond its length: macros, which
// the preprocessor expands, and function calls, which the compiler inlines.
// A few lines of either can double the work per line, so both are bounded
// before the source reaches the GL.
#include <cstddef>
#include <string>

namespace Platform {
namespace GlslBounds {

// The most source a stage may become once every call is inlined. The shipped
// shaders reach under 9 KB.
constexpr std::size_t kMaxInlinedBytes = 64u << 10;

// Finds what the preprocessor would take as a macro definition ("#define",
// with any spacing or comments after the '#') and lines spliced by a final
// backslash, line by line, following /* */ comments across lines.
class MacroScanner {
public:
    // "" for a line the preprocessor only passes on, else why it is refused.
    std::string Check(const std::string& line);

private:
    bool inComment_ = false;
};

// The size of `stageSource` with every call of a function defined in it
// replaced by that function's body, counted from each function in the order
// they are defined: "" when each is within kMaxInlinedBytes, else a message
// naming the first that is not.
std::string CheckInlinedSize(const std::string& stageSource);

}  // namespace GlslBounds
}  // namespace Platform
