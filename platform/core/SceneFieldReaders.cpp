// Reads one JSON value into a scene field of each supported type; an error
// names what was expected and quotes, shortened, what the file held.
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace Platform {
namespace ScreenTypes {
namespace {

// Writes `value` as JSON text into `out` until `out` holds more than `limit`
// characters: a huge value costs no more than its first few.
void AppendJson(const nlohmann::json& value, std::string& out, std::size_t limit) {
    // Each recursive call tests the limit again, so once the text is long enough the nested calls
    // return at once and add nothing more.
    if (out.size() > limit) return;
    if (value.is_array() || value.is_object()) {
        out += value.is_array() ? '[' : '{';
        bool first = true;
        // The loop ends as soon as the limit is passed, so a long array is not walked to its end.
        // The closing bracket is still added after it.
        for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it, first = false) {
            if (!first) out += ',';
            if (value.is_object()) {
                // The key is wrapped in a JSON string so that it comes out quoted and escaped like
                // any other string.
                AppendJson(nlohmann::json(it.key()), out, limit);
                out += ':';
            }
            AppendJson(*it, out, limit);
        }
        out += value.is_array() ? ']' : '}';
        return;
    }
    // An indent of -1 keeps the text on one line. The replace handler puts a substitute character
    // where a string holds invalid UTF-8; the default handler would throw while the error message
    // is being built.
    out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The offending value as it appeared, shortened for a one-line message.
std::string Got(const nlohmann::json& value) {
    std::string text;
    AppendJson(value, text, Log::kExcerptLength);
    return ", got " + Log::Excerpt(text);
}

// How a Texture field loads its resource path: the renderer's loader, which
// the runtime hands over when it starts one.
TextureLoader textureLoader = nullptr;

// The test is written so that infinity and NaN fail it too. It must come before a conversion to
// float, because converting a double outside the float range is undefined.
bool FitsFloat(double number) { return std::fabs(number) <= std::numeric_limits<float>::max(); }

// Reads an array of exactly `count` numbers into `out`.
std::string ReadNumbers(const nlohmann::json& value, float* out, std::size_t count, const char* expected) {
    bool ok = value.is_array() && value.size() == count;
    // All numbers are checked before the first one is written, so a bad third element leaves `out`
    // untouched. The `ok` in the loop condition also keeps value[i] from being evaluated on
    // something that is not an array of the right size.
    for (std::size_t i = 0; ok && i < count; ++i) ok = value[i].is_number() && FitsFloat(value[i].get<double>());
    if (!ok) return std::string("expected ") + expected + Got(value);
    for (std::size_t i = 0; i < count; ++i) out[i] = value[i].get<float>();
    return "";
}

}  // namespace

// Like the other overloads, this returns "" on success and leaves `out` as it was on an error.
std::string ReadField(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return "expected a number" + Got(value);
    if (!FitsFloat(value.get<double>())) return "expected a number in the float range" + Got(value);
    out = value.get<float>();
    return "";
}

std::string ReadField(const nlohmann::json& value, int& out) {
    if (value.is_number()) {
        const double number = value.get<double>();
        // A number written as 3.0 passes and 3.5 does not. The range is tested before the cast
        // because casting a double outside the int range is undefined; a double holds both int
        // limits exactly.
        if (std::floor(number) == number && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(number);
            return "";
        }
    }
    return "expected a whole number in the int range" + Got(value);
}

// Compares the JSON number itself with the range, both ends included, without touching a field. A
// value that is not a number passes here, since the ReadField overloads are what report a wrong
// type.
std::string CheckRange(const nlohmann::json& value, const FieldRange& range) {
    if (!value.is_number()) return "";
    const double number = value.get<double>();
    if (number >= range.min && number <= range.max) return "";
    const auto text = [](double bound) {
        // std::to_string writes six decimals: 100 becomes "100.000000", loses its trailing zeros
        // down to "100." and then the point. The zeros of 100 itself survive because the search
        // stops at the point; 0.5 ends as "0.5".
        std::string written = std::to_string(bound);
        written.erase(written.find_last_not_of('0') + 1);
        if (written.back() == '.') written.pop_back();
        return written;
    };
    return "expected a value from " + text(range.min) + " to " + text(range.max) + Got(value);
}

std::string ReadField(const nlohmann::json& value, bool& out) {
    if (!value.is_boolean()) return "expected true or false" + Got(value);
    out = value.get<bool>();
    return "";
}

std::string ReadField(const nlohmann::json& value, Vec2& out) {
    float numbers[2];
    std::string error = ReadNumbers(value, numbers, 2, "a Vec2 [x, y]");
    // `numbers` is filled only when ReadNumbers reports no error, so it must not be read
    // otherwise.
    if (error.empty()) out = {numbers[0], numbers[1]};
    return error;
}

std::string ReadField(const nlohmann::json& value, Vec3& out) {
    float numbers[3];
    std::string error = ReadNumbers(value, numbers, 3, "a Vec3 [x, y, z]");
    if (error.empty()) out = {numbers[0], numbers[1], numbers[2]};
    return error;
}

std::string ReadField(const nlohmann::json& value, RectF& out) {
    float numbers[4];
    std::string error = ReadNumbers(value, numbers, 4, "a RectF [x, y, width, height]");
    if (error.empty()) out = {numbers[0], numbers[1], numbers[2], numbers[3]};
    return error;
}

std::string ReadField(const nlohmann::json& value, ColorF& out) {
    float numbers[4];
    std::string error = ReadNumbers(value, numbers, 4, "a ColorF [r, g, b, a]");
    if (error.empty()) out = {numbers[0], numbers[1], numbers[2], numbers[3]};
    return error;
}

std::string ReadField(const nlohmann::json& value, Texture& out) {
    if (!value.is_string()) return "expected a texture resource path string" + Got(value);
    // The load goes into a local handle, so a failed one leaves the field's present texture in
    // place. With no loader set, the first half of the test ends it and the same error is
    // returned.
    Texture texture;
    if (!textureLoader || !textureLoader(value.get<std::string>(), texture))
        return "could not load texture '" + Log::Excerpt(value.get<std::string>()) + "'";
    out = texture;
    return "";
}

// One pointer serves the whole program and a later call replaces it. It has to be set before a
// Texture field is read, or that read fails.
void SetTextureLoader(TextureLoader loader) { textureLoader = loader; }

std::string ReadField(const nlohmann::json& value, std::string& out) {
    if (!value.is_string()) return "expected a string" + Got(value);
    out = value.get<std::string>();
    return "";
}

}  // namespace ScreenTypes
}  // namespace Platform
