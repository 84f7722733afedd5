// The scene list: which scenes exist and the file each is read from.
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneRegistry.h"

namespace Platform {

namespace SceneList {

std::optional<std::vector<SceneEntry>> Read(std::string& error) {
    const auto file = Resources::Read(kResourcePath, ".json", kMaxSceneFileBytes, error);
    // `error` was handed to Resources::Read, so nothing is added to it here.
    if (!file) return std::nullopt;
    return Parse(file->bytes, file->path, error);
}

std::optional<std::vector<SceneEntry>> Parse(const std::string& text, const std::string& file, std::string& error) {
    const auto root = ParseJsonText(text, file, error);
    if (!root) return std::nullopt;
    // The order matters: indexing a const JSON object with a key it lacks is undefined, so
    // contains() has to come before the lookup.
    if (!root->is_object() || !root->contains("scenes") || !(*root)["scenes"].is_array()) {
        error = file + ": expected an object with an array \"scenes\"";
        return std::nullopt;
    }
    std::vector<SceneEntry> scenes;
    std::set<std::string> names;
    // The first bad entry fails the whole list, so a caller gets no partial result. Messages count
    // entries from 0.
    for (std::size_t i = 0; i < (*root)["scenes"].size(); ++i) {
        const nlohmann::json& entry = (*root)["scenes"][i];
        // Both members must be present and be strings; further members are ignored.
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
    // An empty array passes the checks above, so it is refused here, and a list that is returned
    // holds at least one scene.
    if (scenes.empty()) {
        error = file + ": the list of scenes is empty";
        return std::nullopt;
    }
    return scenes;
}

// The match is exact, case included. The pointer refers into `scenes`, so it is good only while
// that vector lives and is not changed.
const SceneEntry* Find(const std::vector<SceneEntry>& scenes, const std::string& name) {
    for (const SceneEntry& scene : scenes)
        if (scene.name == name) return &scene;
    return nullptr;
}

std::string UnknownSceneError(const std::string& name, const std::vector<SceneEntry>& scenes) {
    std::string known;
    // The first name gets only its opening quote and later ones a comma before it: A and B give
    // 'A' and then 'A', 'B'. The joined names are shortened as a whole, so a long list does not
    // swamp the message.
    for (const SceneEntry& scene : scenes) known += (known.empty() ? "'" : ", '") + scene.name + "'";
    return "unknown scene '" + Log::Excerpt(name) + "' (the scene list has " + Log::Excerpt(known, 240) + ")";
}

}  // namespace SceneList

}  // namespace Platform
