// JSON text to a value for every file the scenes are read from, with the
// limits that keep a hostile file from costing more than a plain one.
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneRegistry.h"

namespace Platform {

namespace {

// Deeper values are refused while parsing: everything that walks a value
// (copying, comparing, quoting it in a message) recurses once per level.
constexpr int kMaxJsonDepth = 64;

// The parser quotes the token it stopped at, which may be a whole long string.
constexpr std::size_t kMaxParserMessageLength = 240;

// A first pass over the text that builds nothing: it checks the syntax and
// the nesting. (The parser's own per-value callback could check the nesting,
// but it walks a container's elements again as each element ends: a 4 MB
// array of empty objects then took hours.)
class JsonCheck final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool tooDeep = false;
    std::string problem;  // the parser's message

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) override {
        // Not only syntax: a number beyond the double range is an out_of_range error.
        problem = failure.what();
        return false;
    }

private:
    bool Enter() {
        tooDeep = ++depth_ > kMaxJsonDepth;
        return !tooDeep;
    }
    bool Leave() {
        --depth_;
        return true;
    }
    int depth_ = 0;
};

}  // namespace

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& file, std::string& error) {
    JsonCheck check;
    if (!nlohmann::json::sax_parse(text, &check)) {
        error = file + ": malformed JSON: " +
                (check.tooDeep ? "values nested more than " + std::to_string(kMaxJsonDepth) + " deep"
                               : Log::Excerpt(check.problem, kMaxParserMessageLength));
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& failure) {
        error = file + ": malformed JSON: " + Log::Excerpt(failure.what(), kMaxParserMessageLength);
    }
    return std::nullopt;
}

}  // namespace Platform
