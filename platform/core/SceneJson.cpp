// JSON text to a value for every file the scenes are read from, with the
// limits that keep a hostile file from costing more than a plain one.
#include <nlohmann/json.hpp>

#include "Log.h"
#include "SceneRegistry.h"

namespace Platform {

namespace {

// Deeper values are refused while parsing: everything that walks a value
// (copying, comparing, quoting it in a message) recurses once per level.
constexpr int kMaxJsonDepth = 64;

// The parser quotes the token it stopped at, which may be a whole long string.
constexpr std::size_t kMaxParserMessageLength = 240;

struct TooDeep {};

}  // namespace

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& file, std::string& error) {
    const auto limitDepth = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if (depth > kMaxJsonDepth &&
            (event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start))
            throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text, limitDepth);
    } catch (const TooDeep&) {
        error = file + ": malformed JSON: values nested more than " + std::to_string(kMaxJsonDepth) + " deep";
    } catch (const nlohmann::json::exception& failure) {
        // Not only syntax: a number beyond the double range is an out_of_range error.
        error = file + ": malformed JSON: " + Log::Excerpt(failure.what(), kMaxParserMessageLength);
    }
    return std::nullopt;
}

}  // namespace Platform
