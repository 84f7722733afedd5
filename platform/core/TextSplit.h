#pragma once
// Splitting text into lines and words, for the line-based file formats.
#include <cstddef>
#include <string>
#include <vector>

namespace Platform {
namespace TextSplit {

// The whitespace-separated words of `line`.
inline std::vector<std::string> Words(const std::string& line) {
    static const char* const kSpace = " \t\r\n\v\f";
    std::vector<std::string> words;
    for (std::size_t start = line.find_first_not_of(kSpace); start != std::string::npos;) {
        const std::size_t end = line.find_first_of(kSpace, start);
        words.push_back(line.substr(start, end - start));
        start = end == std::string::npos ? end : line.find_first_not_of(kSpace, end);
    }
    return words;
}

// Calls `visit(line)` for each '\n'-separated line of `text`, without its
// '\n'; a final newline starts no further line. Stops at the first false.
template <class Visit>
bool ForEachLine(const std::string& text, Visit&& visit) {
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::size_t length = (end == std::string::npos ? text.size() : end) - start;
        if (!visit(text.substr(start, length))) return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace TextSplit
}  // namespace Platform
