/*
 * Holds three stages between JSON text and a running scene. ScreenTypes keeps a registry of types
 * with their field setters and converts JSON values into fields, returning an empty string for
 * success and a message otherwise. ParseJsonText and SceneList read the list of scenes and check
 * it as a whole before handing it out. SceneManager records a requested scene by name; nothing
 * changes until a caller collects the request with TakeRequestedScene and reports the new scene
 * with SetActiveSceneName. The registry and the manager's state are process-wide and take no
 * locks.
 */
#include "Scene.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "Log.h"
#include "Resources.h"
#include "SceneRegistry.h"

namespace Platform {

namespace ScreenTypes {
namespace {

std::map<std::string, TypeInfo>& Registry() {
    // Built on the first call, so types may register during static initialization, whatever order
    // the source files are initialized in.
    static std::map<std::string, TypeInfo> registry;
    return registry;
}

// Writes `value` as JSON text into `out` until `out` holds more than `limit`
// characters: a huge value costs no more than its first few.
void AppendJson(const nlohmann::json& value, std::string& out, std::size_t limit) {
    // The limit is tested between values, not inside one: a single long string is still written in
    // full and may carry `out` past it.
    if (out.size() > limit) return;
    if (value.is_array() || value.is_object()) {
        out += value.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it, first = false) {
            if (!first) out += ',';
            if (value.is_object()) {
                // Wrapping the key in a JSON value gives it the quotes and escapes it needs.
                AppendJson(nlohmann::json(it.key()), out, limit);
                out += ':';
            }
            AppendJson(*it, out, limit);
        }
        out += value.is_array() ? ']' : '}';
        return;
    }
    // The replace handler substitutes invalid UTF-8; the default one would throw while an error
    // message is being built.
    out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The offending value as it appeared, shortened for a one-line message.
std::string Got(const nlohmann::json& value) {
    std::string text;
    AppendJson(value, text, Log::kExcerptLength);
    return ", got " + Log::Excerpt(text);
}

// Converting a double outside the float range is undefined behaviour, so callers test here before
// they convert. 1e39 is refused, as the largest float is about 3.4e38.
bool FitsFloat(double number) { return std::fabs(number) <= std::numeric_limits<float>::max(); }

// Reads an array of exactly `count` numbers into `out`.
std::string ReadNumbers(const nlohmann::json& value, float* out, std::size_t count, const char* expected) {
    bool ok = value.is_array() && value.size() == count;
    // All elements are checked before the first is written, so a bad last element leaves `out`
    // untouched.
    for (std::size_t i = 0; ok && i < count; ++i) ok = value[i].is_number() && FitsFloat(value[i].get<double>());
    if (!ok) return std::string("expected ") + expected + Got(value);
    for (std::size_t i = 0; i < count; ++i) out[i] = value[i].get<float>();
    return "";
}

}  // namespace

// The pointer leads into `fields` and lasts until this type is registered again or the TypeInfo
// goes away. Of two fields with one name, the first is found.
const FieldSetter* TypeInfo::FindField(const std::string& name) const {
    for (const FieldSetter& field : fields)
        if (field.name == name) return &field;
    return nullptr;
}

void RegisterType(const std::string& typeName, Factory factory, std::vector<FieldSetter> fields) {
    // Registering a name again replaces its factory and fields.
    Registry()[typeName] = TypeInfo{std::move(factory), std::move(fields)};
}

bool IsRegistered(const std::string& typeName) { return Find(typeName) != nullptr; }

const TypeInfo* Find(const std::string& typeName) {
    // Map entries stay in place as others are added, so the returned pointer survives the
    // registration of further types.
    auto found = Registry().find(typeName);
    return found == Registry().end() ? nullptr : &found->second;
}

std::vector<std::string> RegisteredNames() {
    // The names come out sorted, as the map keeps its keys in order.
    std::vector<std::string> names;
    for (const auto& entry : Registry()) names.push_back(entry.first);
    return names;
}

std::string ReadField(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return "expected a number" + Got(value);
    // Whole numbers are accepted as well as fractions; on failure `out` keeps its value, so a
    // default set beforehand stands.
    if (!FitsFloat(value.get<double>())) return "expected a number in the float range" + Got(value);
    out = value.get<float>();
    return "";
}

std::string ReadField(const nlohmann::json& value, int& out) {
    if (value.is_number()) {
        // Goes through double, which holds each 32-bit int exactly. So 3.0 is read as 3, while 3.5
        // and 2147483648 are refused before the cast could overflow.
        const double number = value.get<double>();
        if (std::floor(number) == number && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(number);
            return "";
        }
    }
    return "expected a whole number in the int range" + Got(value);
}

std::string CheckRange(const nlohmann::json& value, const FieldRange& range) {
    // Values that are not numbers pass, since the range says nothing about them; a wrong type is
    // for ReadField to report.
    if (!value.is_number()) return "";
    const double number = value.get<double>();
    // Both bounds are included.
    if (number >= range.min && number <= range.max) return "";
    const auto text = [](double bound) {
        std::string written = std::to_string(bound);
        // Strips the zeros that to_string pads with: "0.500000" becomes "0.5". For 10 the point
        // stops the stripping at "10.", so the zero of the number itself survives and the point is
        // then removed.
        written.erase(written.find_last_not_of('0') + 1);
        if (written.back() == '.') written.pop_back();
        return written;
    };
    return "expected a value from " + text(range.min) + " to " + text(range.max) + Got(value);
}

std::string ReadField(const nlohmann::json& value, bool& out) {
    // No conversion from numbers or strings: 0, 1 and "true" are refused.
    if (!value.is_boolean()) return "expected true or false" + Got(value);
    out = value.get<bool>();
    return "";
}

std::string ReadField(const nlohmann::json& value, Vec2& out) {
    // The numbers land in a local array first, so `out` changes only when the whole value was
    // good. The other array-valued fields below work the same way.
    float numbers[2];
    std::string error = ReadNumbers(value, numbers, 2, "a Vec2 [x, y]");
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
    // Reading this field loads the texture at once, so a bad path is reported here with the value
    // rather than at the first draw.
    Texture texture = Texture::Load(value.get<std::string>());
    if (!texture) return "could not load texture '" + Log::Excerpt(value.get<std::string>()) + "'";
    out = texture;
    return "";
}

std::string ReadField(const nlohmann::json& value, std::string& out) {
    if (!value.is_string()) return "expected a string" + Got(value);
    out = value.get<std::string>();
    return "";
}

}  // namespace ScreenTypes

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
    // Tells a stop made by Enter from a syntax error: when Enter returns false the parser stops
    // without calling parse_error, and `problem` stays empty.
    bool tooDeep = false;
    std::string problem;  // the parser's message

    // Returning true tells the parser to go on. Plain values need no check here, as only
    // containers add depth.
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
        // Counts the container being opened: 64 nested arrays pass, and the opening bracket of the
        // 65th stops the parse.
        tooDeep = ++depth_ > kMaxJsonDepth;
        return !tooDeep;
    }
    bool Leave() {
        // Balances the Enter of the same container, so siblings do not add up: a long array of
        // empty objects stays at depth 2.
        --depth_;
        return true;
    }
    int depth_ = 0;
};

}  // namespace

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& file, std::string& error) {
    // The check must finish before the second parse, which builds the value and relies on its
    // depth being bounded. `file` serves only to label the messages.
    JsonCheck check;
    if (!nlohmann::json::sax_parse(text, &check)) {
        error = file + ": malformed JSON: " +
                (check.tooDeep ? "values nested more than " + std::to_string(kMaxJsonDepth) + " deep"
                               : Log::Excerpt(check.problem, kMaxParserMessageLength));
        return std::nullopt;
    }
    // The text has passed the first pass, but building the value can still throw; the exception
    // becomes an error text like the others.
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& failure) {
        error = file + ": malformed JSON: " + Log::Excerpt(failure.what(), kMaxParserMessageLength);
    }
    return std::nullopt;
}

namespace SceneList {

std::optional<std::vector<SceneEntry>> Read(std::string& error) {
    // Each step writes its own reason into `error`, and the first failure ends the read. The
    // resolved file name is passed on so that Parse can name it in its messages.
    const auto file = Resources::Resolve(kResourcePath, ".json", &error);
    if (!file) return std::nullopt;
    const auto text = Resources::ReadFile(*file, &error, kMaxSceneFileBytes);
    if (!text) return std::nullopt;
    return Parse(*text, *file, error);
}

std::optional<std::vector<SceneEntry>> Parse(const std::string& text, const std::string& file, std::string& error) {
    const auto root = ParseJsonText(text, file, error);
    if (!root) return std::nullopt;
    // The order matters: `contains` must succeed before the lookup, because operator[] on a const
    // object requires the key to exist.
    if (!root->is_object() || !root->contains("scenes") || !(*root)["scenes"].is_array()) {
        error = file + ": expected an object with an array \"scenes\"";
        return std::nullopt;
    }
    std::vector<SceneEntry> scenes;
    std::set<std::string> names;
    for (std::size_t i = 0; i < (*root)["scenes"].size(); ++i) {
        const nlohmann::json& entry = (*root)["scenes"][i];
        // One bad entry rejects the whole list, so callers never work with part of it. Keys other
        // than these two are ignored.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("file") ||
            !entry["file"].is_string()) {
            error = file + ": scene " + std::to_string(i) + ": expected {\"name\": string, \"file\": string}";
            return std::nullopt;
        }
        const std::string name = entry["name"].get<std::string>();
        // A second entry of a name could never be reached, and its file never checked.
        if (!names.insert(name).second) {
            error = file + ": scene " + std::to_string(i) + ": \"name\": '" + Log::Excerpt(name) +
                    "' is listed twice; each scene name may appear once";
            return std::nullopt;
        }
        scenes.push_back({name, entry["file"].get<std::string>()});
    }
    // A list that was read successfully therefore has at least one scene.
    if (scenes.empty()) {
        error = file + ": the list of scenes is empty";
        return std::nullopt;
    }
    return scenes;
}

// The result points into `scenes` and must not outlive it or a change to it.
const SceneEntry* Find(const std::vector<SceneEntry>& scenes, const std::string& name) {
    for (const SceneEntry& scene : scenes)
        if (scene.name == name) return &scene;
    return nullptr;
}

std::string UnknownSceneError(const std::string& name, const std::vector<SceneEntry>& scenes) {
    std::string known;
    // Builds a quoted list: scenes Menu and Game give 'Menu', 'Game'. The excerpt below keeps a
    // long list from flooding the message.
    for (const SceneEntry& scene : scenes) known += (known.empty() ? "'" : ", '") + scene.name + "'";
    return "unknown scene '" + Log::Excerpt(name) + "' (the scene list has " + Log::Excerpt(known, 240) + ")";
}

}  // namespace SceneList

namespace SceneManager {
namespace {
std::string& ActiveName() {
    static std::string name;
    return name;
}
std::optional<std::string>& Requested() {
    // Empty means that no change is pending.
    static std::optional<std::string> requested;
    return requested;
}
// Names refused since a scene last became active: a screen that asks every
// frame is told once.
std::set<std::string>& RefusedNames() {
    static std::set<std::string> names;
    return names;
}
void Refuse(const std::string& name, const std::string& error) {
    // insert reports true only for a name not yet in the set, so repeats are dropped silently,
    // even when the reason has changed.
    if (RefusedNames().insert(name).second) Log::Error(error);
}
}  // namespace

// The last request of a frame wins; an unknown name never replaces a good one.
void LoadScene(const std::string& name) {
    std::string error;
    // The list is read from its file on each call, so an edited list counts from the next request.
    // This also means a request costs file access and parsing.
    const auto scenes = SceneList::Read(error);
    if (!scenes) {
        Refuse(name, "cannot change to scene '" + name + "': " + error);
        return;
    }
    // Only notes the name; the active scene stays as it is until the request is taken. A refused
    // name leaves an earlier pending request in place.
    if (SceneList::Find(*scenes, name))
        Requested() = name;
    else
        Refuse(name, SceneList::UnknownSceneError(name, *scenes));
}

const std::string& ActiveSceneName() { return ActiveName(); }

std::optional<std::string> TakeRequestedScene() {
    std::optional<std::string> requested = std::move(Requested());
    // Moving from an optional leaves it holding a moved-from value, so without the reset the next
    // call would report a request again, with an unspecified name.
    Requested().reset();
    return requested;
}

void SetActiveSceneName(const std::string& name) {
    ActiveName() = name;
    // A new scene starts with a clean slate: a name refused before is logged again if it is asked
    // for again. Call this once per change, as calling it every frame would also repeat the errors
    // every frame.
    RefusedNames().clear();
}

}  // namespace SceneManager

}  // namespace Platform
