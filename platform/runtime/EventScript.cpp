/*
 * Turns the text of an event script into a list of timed mouse events, or into one message naming
 * the file and the line that stopped it. ReadEventScript fetches the text within a size limit,
 * ParseEventScript strips comments and checks the order of times, and ParseLine checks the words
 * of a single line. One bad line rejects the whole script, so a run never starts with part of it.
 */
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/runtime/Session.h"

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/TextSplit.h"

namespace Platform {
namespace {

std::optional<EventType> EventTypeNamed(const std::string& word) {
    if (word == "down") return EventType::MouseDown;
    if (word == "move") return EventType::MouseDrag;
    if (word == "up") return EventType::MouseUp;
    return std::nullopt;
}

// A finite number that is the whole word.
std::optional<double> Number(const std::string& word) {
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older ERANGE
    // would reject a good number.
    errno = 0;
    const double value = std::strtod(word.c_str(), &end);
    // Stopping before the word's end refuses "1.5s"; ERANGE refuses "1e999"; isfinite refuses
    // "inf" and "nan", which strtod accepts.
    if (end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

// One "TIME down|move|up X Y" line without its comment; false when malformed.
bool ParseLine(const std::string& line, ScriptedEvent& out) {
    const std::vector<std::string> words = TextSplit::Words(line);
    if (words.size() != 4) return false;
    const auto time = Number(words[0]);
    const auto type = EventTypeNamed(words[1]);
    const auto x = Number(words[2]);
    const auto y = Number(words[3]);
    // Positions are stored as floats: 1e39 is finite as a double but too large for a float, so it
    // is checked again after the cast.
    if (!time || !type || !x || !y || *time < 0 || !std::isfinite(static_cast<float>(*x)) ||
        !std::isfinite(static_cast<float>(*y)))
        return false;
    out = {*time, *type, {static_cast<float>(*x), static_cast<float>(*y)}};
    return true;
}

}  // namespace

std::optional<std::vector<ScriptedEvent>> ParseEventScript(const std::string& text, const std::string& fileName,
                                                           std::string& error) {
    std::vector<ScriptedEvent> events;
    const std::string shownName = Log::Excerpt(fileName, Log::kPathExcerptLength);
    int lineNumber = 0;
    const bool parsed = TextSplit::ForEachLine(text, [&](std::string line) {
        // Counted before blank and comment lines are skipped, so messages give the line an editor
        // shows.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Without a '#', find gives npos and substr keeps the whole line.
        const std::string content = line.substr(0, line.find('#'));
        if (content.find_first_not_of(" \t") == std::string::npos) return true;
        ScriptedEvent event;
        if (!ParseLine(content, event)) {
            error = shownName + ":" + std::to_string(lineNumber) +
                    ": expected 'TIME down|move|up X Y' (TIME in seconds, X Y in screen pixels), got '" +
                    Log::Excerpt(line) + "'";
            return false;
        }
        // FrameLoop stops at the first event not yet due, so an earlier time further down would be
        // sent late. Equal times pass and keep their order: 0.5 after 0.5 is fine, 0.4 is not.
        if (!events.empty() && event.time < events.back().time) {
            error = shownName + ":" + std::to_string(lineNumber) + ": time " + std::to_string(event.time) +
                    " is earlier than the line before; events must be in time order";
            return false;
        }
        events.push_back(event);
        return true;
    });
    if (!parsed) return std::nullopt;
    return events;
}

std::optional<std::vector<ScriptedEvent>> ReadEventScript(const std::string& path, std::string& error) {
    const auto text = FileIO::ReadFile(path, kMaxEventScriptBytes, &error);
    if (!text) return std::nullopt;
    return ParseEventScript(*text, path == FileIO::kStandardInput ? "standard input" : path, error);
}

}  // namespace Platform
