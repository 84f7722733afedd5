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
    static std::map<std::string, TypeInfo> registry;
    return registry;
}

constexpr std::size_t kMaxQuotedValueLength = 60;

// The offending value as it appeared, shortened for a one-line message.
std::string Got(const nlohmann::json& value) {
    std::string text = value.dump();
    if (text.size() > kMaxQuotedValueLength) text = text.substr(0, kMaxQuotedValueLength) + "...";
    return ", got " + text;
}

// Reads an array of exactly `count` numbers into `out`.
std::string ReadNumbers(const nlohmann::json& value, float* out, std::size_t count, const char* expected) {
    bool ok = value.is_array() && value.size() == count;
    for (std::size_t i = 0; ok && i < count; ++i) ok = value[i].is_number();
    if (!ok) return std::string("expected ") + expected + Got(value);
    for (std::size_t i = 0; i < count; ++i) out[i] = value[i].get<float>();
    return "";
}

}  // namespace

const FieldSetter* TypeInfo::FindField(const std::string& name) const {
    for (const FieldSetter& field : fields)
        if (field.name == name) return &field;
    return nullptr;
}

void RegisterType(const std::string& typeName, Factory factory, std::vector<FieldSetter> fields) {
    Registry()[typeName] = TypeInfo{std::move(factory), std::move(fields)};
}

bool IsRegistered(const std::string& typeName) { return Find(typeName) != nullptr; }

const TypeInfo* Find(const std::string& typeName) {
    auto found = Registry().find(typeName);
    return found == Registry().end() ? nullptr : &found->second;
}

std::vector<std::string> RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& entry : Registry()) names.push_back(entry.first);
    return names;
}

std::string ReadField(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return "expected a number" + Got(value);
    out = value.get<float>();
    return "";
}

std::string ReadField(const nlohmann::json& value, int& out) {
    if (value.is_number()) {
        const double number = value.get<double>();
        if (std::floor(number) == number && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(number);
            return "";
        }
    }
    return "expected a whole number in the int range" + Got(value);
}

std::string ReadField(const nlohmann::json& value, bool& out) {
    if (!value.is_boolean()) return "expected true or false" + Got(value);
    out = value.get<bool>();
    return "";
}

std::string ReadField(const nlohmann::json& value, Vec2& out) {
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
    Texture texture = Texture::Load(value.get<std::string>());
    if (!texture) return "could not load texture '" + value.get<std::string>() + "'";
    out = texture;
    return "";
}

std::string ReadField(const nlohmann::json& value, std::string& out) {
    if (!value.is_string()) return "expected a string" + Got(value);
    out = value.get<std::string>();
    return "";
}

}  // namespace ScreenTypes

std::optional<nlohmann::json> ReadJsonFile(const std::string& file, std::string& error) {
    const auto text = Resources::ReadFile(file);
    if (!text) {
        error = file + ": cannot read the file";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& parseError) {
        error = file + ": malformed JSON: " + parseError.what();
        return std::nullopt;
    }
}

namespace SceneList {

std::optional<std::vector<SceneEntry>> Read(std::string& error) {
    const auto file = Resources::Resolve(kResourcePath, ".json", &error);
    if (!file) return std::nullopt;
    const auto root = ReadJsonFile(*file, error);
    if (!root) return std::nullopt;
    if (!root->is_object() || !root->contains("scenes") || !(*root)["scenes"].is_array()) {
        error = *file + ": expected an object with an array \"scenes\"";
        return std::nullopt;
    }
    std::vector<SceneEntry> scenes;
    for (std::size_t i = 0; i < (*root)["scenes"].size(); ++i) {
        const nlohmann::json& entry = (*root)["scenes"][i];
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("file") ||
            !entry["file"].is_string()) {
            error = *file + ": scene " + std::to_string(i) + ": expected {\"name\": string, \"file\": string}";
            return std::nullopt;
        }
        scenes.push_back({entry["name"].get<std::string>(), entry["file"].get<std::string>()});
    }
    if (scenes.empty()) {
        error = *file + ": the list of scenes is empty";
        return std::nullopt;
    }
    return scenes;
}

const SceneEntry* Find(const std::vector<SceneEntry>& scenes, const std::string& name) {
    for (const SceneEntry& scene : scenes)
        if (scene.name == name) return &scene;
    return nullptr;
}

std::string UnknownSceneError(const std::string& name, const std::vector<SceneEntry>& scenes) {
    std::string known;
    for (const SceneEntry& scene : scenes) known += (known.empty() ? "'" : ", '") + scene.name + "'";
    return "unknown scene '" + name + "' (the scene list has " + known + ")";
}

}  // namespace SceneList

namespace SceneManager {
namespace {
std::string& ActiveName() {
    static std::string name;
    return name;
}
std::optional<std::string>& Requested() {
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
    if (RefusedNames().insert(name).second) Log::Error(error);
}
}  // namespace

// The last request of a frame wins; an unknown name never replaces a good one.
void LoadScene(const std::string& name) {
    std::string error;
    const auto scenes = SceneList::Read(error);
    if (!scenes) {
        Refuse(name, "cannot change to scene '" + name + "': " + error);
        return;
    }
    if (SceneList::Find(*scenes, name))
        Requested() = name;
    else
        Refuse(name, SceneList::UnknownSceneError(name, *scenes));
}

const std::string& ActiveSceneName() { return ActiveName(); }

std::optional<std::string> TakeRequestedScene() {
    std::optional<std::string> requested = std::move(Requested());
    Requested().reset();
    return requested;
}

void SetActiveSceneName(const std::string& name) {
    ActiveName() = name;
    RefusedNames().clear();
}

}  // namespace SceneManager

}  // namespace Platform
