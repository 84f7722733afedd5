#include <cmath>
#include <sstream>

#include "Session.h"

#include "../core/Log.h"

namespace Platform {
namespace {

std::optional<EventType> EventTypeNamed(const std::string& word) {
    if (word == "down") return EventType::MouseDown;
    if (word == "move") return EventType::MouseDrag;
    if (word == "up") return EventType::MouseUp;
    return std::nullopt;
}

// One "TIME down|move|up X Y" line without its comment; false when malformed.
bool ParseLine(const std::string& line, ScriptedEvent& out) {
    std::istringstream words(line);
    std::string kind;
    double time = 0;
    float x = 0, y = 0;
    if (!(words >> time >> kind >> x >> y)) return false;
    std::string extra;
    if (words >> extra) return false;
    const auto type = EventTypeNamed(kind);
    if (!type || !std::isfinite(time) || time < 0 || !std::isfinite(x) || !std::isfinite(y)) return false;
    out = {time, *type, {x, y}};
    return true;
}

}  // namespace

std::optional<std::vector<ScriptedEvent>> ParseEventScript(const std::string& text, const std::string& fileName,
                                                            std::string& error) {
    std::vector<ScriptedEvent> events;
    std::istringstream lines(text);
    std::string line;
    for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string content = line.substr(0, line.find('#'));
        if (content.find_first_not_of(" \t") == std::string::npos) continue;
        ScriptedEvent event;
        if (!ParseLine(content, event)) {
            error = fileName + ":" + std::to_string(lineNumber) +
                    ": expected 'TIME down|move|up X Y' (TIME in seconds, X Y in screen pixels), got '" +
                    Log::Excerpt(line) + "'";
            return std::nullopt;
        }
        if (!events.empty() && event.time < events.back().time) {
            error = fileName + ":" + std::to_string(lineNumber) + ": time " + std::to_string(event.time) +
                    " is earlier than the line before; events must be in time order";
            return std::nullopt;
        }
        events.push_back(event);
    }
    return events;
}

}  // namespace Platform
