/*
 * Bounds how much a GLSL stage can grow between its text and what the GL's compiler works on. One
 * half takes the source line by line and refuses macro definitions and spliced lines, carrying its
 * comment state from one line to the next. The other takes a whole stage, strips comments, records
 * where each function body lies, and adds up callee sizes recursively, remembering each result.
 * Both answer with an empty string for acceptable source and a message otherwise.
 */
#include "platform/render/GlslBounds.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace Platform {
namespace GlslBounds {
namespace {

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// `source` with each comment replaced by a space (newlines kept).
std::string WithoutComments(const std::string& source) {
    std::string code;
    code.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source.compare(i, 2, "//") == 0) {
            // Stops one short of the newline, so the loop's own step lands on it and copies it; a
            // comment that runs to the end of the source ends the loop.
            i = std::min(source.find('\n', i), source.size()) - 1;
            code += ' ';
        } else if (source.compare(i, 2, "/*") == 0) {
            const std::size_t end = source.find("*/", i + 2);
            for (std::size_t j = i; j < std::min(end, source.size()); ++j)
                if (source[j] == '\n') code += '\n';
            // An unclosed comment swallows the rest of the source.
            i = end == std::string::npos ? source.size() : end + 1;
            code += ' ';
        } else {
            code += source[i];
        }
    }
    return code;
}

// The index just past the brace that closes the one at `open`.
std::size_t AfterBlock(const std::string& code, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < code.size(); ++i) {
        if (code[i] == '{') ++depth;
        if (code[i] == '}' && --depth == 0) return i + 1;
    }
    return code.size();
}

// The name before "(...)" that ends `head`, as in "vec4 Place(vec2 p)", or "".
std::string FunctionName(const std::string& head) {
    std::size_t end = head.find_last_not_of(" \t\r\n");
    // Heads such as "struct Light" or "uniform Block" do not end in a parenthesis, so their braces
    // are not taken for a function's.
    if (end == std::string::npos || head[end] != ')') return "";
    const std::size_t open = head.rfind('(', end);
    if (open == std::string::npos) return "";
    // With the parenthesis at 0, open - 1 would wrap round and search from the end of the head.
    end = head.find_last_not_of(" \t\r\n", open == 0 ? 0 : open - 1);
    if (end == std::string::npos || !IsIdentifierChar(head[end])) return "";
    std::size_t start = end;
    while (start > 0 && IsIdentifierChar(head[start - 1])) --start;
    return head.substr(start, end - start + 1);
}

// Finds the function bodies once, on construction, then works out sizes on demand. Text outside
// function bodies counts towards no size.
class InlinedSizes {
public:
    explicit InlinedSizes(const std::string& source) : code_(WithoutComments(source)) {
        std::size_t statementStart = 0;
        for (std::size_t i = 0; i < code_.size(); ++i) {
            if (code_[i] == ';' || code_[i] == '}') statementStart = i + 1;
            if (code_[i] != '{') continue;
            const std::size_t end = AfterBlock(code_, i);
            const std::string name = FunctionName(code_.substr(statementStart, i - statementStart));
            if (!name.empty()) {
                if (bodies_.find(name) == bodies_.end()) order_.push_back(name);
                bodies_[name].push_back({i, end});  // overloads share a name: the largest counts
            }
            // Skips the whole body, so an "if (...) {" inside it is never read as a definition.
            i = end - 1;
            statementStart = end;
        }
    }

    const std::vector<std::string>& Functions() const { return order_; }

    // Saturates just past the cap, so that doubling upon doubling cannot overflow.
    std::size_t Size(const std::string& name) {
        const auto known = sizes_.find(name);
        if (known != sizes_.end()) return known->second;
        sizes_[name] = 0;  // GLSL has no recursion; a cycle adds nothing
        std::size_t largest = 0;
        for (const auto& [begin, end] : bodies_[name]) {
            std::size_t size = end - begin;
            // A body of 23 bytes that calls a 100-byte function twice counts 23 + 100 + 100 = 223;
            // the call's own text is not taken off. Scanning stops once the cap is passed, as the
            // verdict is then settled.
            for (std::size_t i = begin; i < end && size <= kMaxInlinedBytes; ++i) {
                // Only the first character of a word starts a match, so a call of "Blur" is not
                // found inside "PreBlur".
                if (!IsIdentifierChar(code_[i]) || (i > begin && IsIdentifierChar(code_[i - 1]))) continue;
                std::size_t after = i;
                while (after < end && IsIdentifierChar(code_[after])) ++after;
                const std::string word = code_.substr(i, after - i);
                while (after < end && std::isspace(static_cast<unsigned char>(code_[after]))) ++after;
                if (after < end && code_[after] == '(' && word != name && bodies_.count(word))
                    size = std::min(size + Size(word), kMaxInlinedBytes + 1);
                // Resumes at the parenthesis, so calls among the arguments, as G in F(G(x)), are
                // counted too.
                i = after - 1;
            }
            largest = std::max(largest, size);
        }
        return sizes_[name] = largest;
    }

private:
    std::string code_;
    // Offsets into code_, from the opening brace to just past the closing one.
    std::map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> bodies_;
    std::vector<std::string> order_;
    std::map<std::string, std::size_t> sizes_;
};

}  // namespace

// Needs a source's lines in order, one scanner per source, as an open comment carries over.
std::string MacroScanner::Check(const std::string& line) {
    if (!line.empty() && line.back() == '\\')
        return "a line may not end in a backslash (the preprocessor would splice it to the next)";
    std::string code;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (inComment_) {
            if (line.compare(i, 2, "*/") == 0) {
                inComment_ = false;
                code += ' ';
                ++i;
            }
        } else if (line.compare(i, 2, "/*") == 0) {
            inComment_ = true;
            ++i;
        } else if (line.compare(i, 2, "//") == 0) {
            break;
        } else {
            code += line[i];
        }
    }
    const std::size_t hash = code.find_first_not_of(" \t");
    if (hash == std::string::npos || code[hash] != '#') return "";
    const std::size_t name = code.find_first_not_of(" \t", hash + 1);
    static const std::string kDefine = "define";
    if (name == std::string::npos || code.compare(name, kDefine.size(), kDefine) != 0) return "";
    // A longer word such as "defined" is another name, not this directive.
    if (name + kDefine.size() < code.size() && IsIdentifierChar(code[name + kDefine.size()])) return "";
    return "#define is not allowed: a macro can multiply the source the compiler gets (use a function or a const)";
}

// Growth compounds fast: above a 100-byte function, 30-byte bodies each calling the previous one
// twice reach 230, 490, 1010, and the ninth passes the cap of 65536. Exactly 65536 is still
// accepted.
std::string CheckInlinedSize(const std::string& stageSource) {
    InlinedSizes sizes(stageSource);
    for (const std::string& function : sizes.Functions())
        if (sizes.Size(function) > kMaxInlinedBytes)
            return "function " + Log::Excerpt(function) + " would be more than " + std::to_string(kMaxInlinedBytes) +
                   " bytes with its calls inlined (each call copies its callee, and calls within calls multiply)";
    return "";
}

}  // namespace GlslBounds
}  // namespace Platform
