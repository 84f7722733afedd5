/*
 * Reads scene files into live objects and gathers as many problems as it can in one pass.
 * LoadSceneByName finds the file through the scene list, LoadSceneFile reads it and LoadSceneText
 * parses it; ReadScene, ReadObject and ReadAudioSource then build the parts. Each reader reports
 * to an ErrorList that knows its place in the file and carries on where it can. A partly built
 * scene may therefore come back from the readers, and LoadSceneText drops it if anything was
 * reported.
 */
#include "platform/runtime/SceneLoader.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneRegistry.h"

namespace Platform {
namespace {

using Json = nlohmann::json;

// A file's first problems tell what is wrong; thousands more (one per
// element of a long array) would only cost memory and bury them.
constexpr std::size_t kMaxReportedProblems = 20;
// The shipped scenes have one object each; a scene builds a screen per object.
constexpr std::size_t kMaxSceneObjects = 256;

// Reports problems prefixed with where they are: "FILE: object 0 'Name' (TYPE): ...",
// the first kMaxReportedProblems of them; Finish() then tells how many more.
class ErrorList {
public:
    // The list may already hold entries from the caller, so `first_` marks where this file's
    // problems begin. With 2 entries present, reporting stops when the list reaches 22.
    ErrorList(std::vector<std::string>& errors, std::string where)
        : errors_(errors),
          where_(std::move(where)),
          unreported_(std::make_shared<std::size_t>(0)),
          first_(errors.size()) {}
    // The copy writes to the same list and keeps the same `first_` and counter, so the limit holds
    // for the whole file and not for each place in it.
    ErrorList Within(const std::string& place) const {
        ErrorList within = *this;
        within.where_ += ": " + place;
        return within;
    }
    void Add(const std::string& problem) const {
        if (errors_.size() - first_ < kMaxReportedProblems)
            errors_.push_back(where_ + ": " + problem);
        else
            ++*unreported_;
    }
    // To be called once, on the outermost list, after reading. With 25 problems the list gets 20
    // of them and then a line saying "5 more problems".
    void Finish() const {
        if (*unreported_ > 0) errors_.push_back(where_ + ": " + std::to_string(*unreported_) + " more problems");
    }

private:
    std::vector<std::string>& errors_;
    std::string where_;
    // Behind a pointer because the copies count too: with a plain number, Finish() would miss what
    // was added through a nested list.
    std::shared_ptr<std::size_t> unreported_;  // shared by every Within()
    std::size_t first_;
};

// Keys outside `allowed` are reported: they are most likely misspelt.
void CheckKeys(const Json& object, std::initializer_list<const char*> allowed, const ErrorList& errors) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* key : allowed) known = known || it.key() == key;
        // Does not stop at the first unknown key, so one load shows them all.
        if (!known) errors.Add("unknown key '" + Log::Excerpt(it.key()) + "'");
    }
}

// The JSON kind of `value` ("number", "array", ...) for messages.
std::string KindName(const Json& value) { return value.type_name(); }

// The "audio" block: {"clip": path, "volume": 1, "playOnAwake": true, "loop": false}.
std::unique_ptr<AudioSource> ReadAudioSource(const Json& block, const ErrorList& errors) {
    // Without an object there is nothing to read and the result is null. Any other problem still
    // yields a source, so that the remaining keys are checked in the same pass.
    if (!block.is_object()) {
        errors.Add("expected an object {\"clip\": ..., \"volume\": ..., \"playOnAwake\": ..., \"loop\": ...}, got " +
                   KindName(block));
        return nullptr;
    }
    CheckKeys(block, {"clip", "volume", "playOnAwake", "loop"}, errors);
    auto source = std::make_unique<AudioSource>();
    // In nlohmann::json, operator[] on a const value must not be given a missing key, so
    // contains() is asked first here and in the readers below.
    if (!block.contains("clip")) {
        errors.Add("missing key 'clip' (an audio resource path string)");
    } else if (!block["clip"].is_string()) {
        errors.Add("'clip': expected an audio resource path string, got " + KindName(block["clip"]));
    } else {
        // A clip that fails to load is reported by the loader; the source then stays silent.
        source->clip = AudioClip::Load(block["clip"].get<std::string>());
    }
    // Reads one optional key: an absent one leaves `out` as it was, which keeps the AudioSource's
    // own default. The range is checked before the value is converted, and only the first problem
    // of a key is reported.
    const auto read = [&](const char* key, auto& out, FieldRange range = {}) {
        if (!block.contains(key)) return;
        std::string problem = ScreenTypes::CheckRange(block[key], range);
        if (problem.empty()) problem = ScreenTypes::ReadField(block[key], out);
        if (!problem.empty()) errors.Within(std::string("'") + key + "'").Add(problem);
    };
    // Volume and loop are shared with the mixer's thread, hence atomics.
    float volume = source->volume;
    // Plain locals stand in because ReadField gets a reference to write through; they start from
    // the source's values so that absent keys change nothing.
    bool loop = source->loop;
    read("volume", volume, {Mixer::kMinVolume, Mixer::kMaxVolume});
    read("playOnAwake", source->playOnAwake);
    read("loop", loop);
    source->volume = volume;
    source->loop = loop;
    return source;
}

// Returns nothing only when the entry cannot become an object at all: wrong kind, no type or an
// unknown type. A missing name or a bad field is reported and reading goes on.
std::optional<SceneObject> ReadObject(const Json& entry, const ErrorList& errors) {
    if (!entry.is_object()) {
        errors.Add("expected an object, got " + KindName(entry));
        return std::nullopt;
    }
    CheckKeys(entry, {"name", "type", "fields", "audio"}, errors);
    SceneObject object;
    if (!entry.contains("name") || !entry["name"].is_string())
        errors.Add("missing key 'name' (a string)");
    else
        object.name = entry["name"].get<std::string>();
    if (!entry.contains("type") || !entry["type"].is_string()) {
        errors.Add("missing key 'type' (a screen type name)");
        // The type decides which fields exist, so nothing further can be checked without it.
        return std::nullopt;
    }
    object.typeName = entry["type"].get<std::string>();
    const ScreenTypes::TypeInfo* type = ScreenTypes::Find(object.typeName);
    if (!type) {
        std::string known;
        for (const std::string& name : ScreenTypes::RegisteredNames()) known += (known.empty() ? "" : ", ") + name;
        errors.Add("unknown type '" + Log::Excerpt(object.typeName) +
                   "' (registered: " + (known.empty() ? "none" : known) + ")");
        return std::nullopt;
    }
    object.behaviour = type->factory();
    if (entry.contains("fields")) {
        const Json& fields = entry["fields"];
        if (!fields.is_object()) {
            errors.Add("'fields': expected an object of field values, got " + KindName(fields));
        } else {
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                // Adds the field's name to the place, giving messages such as "FILE: object 0
                // 'Calculator' (CALCULATOR): field 'X': ...".
                const ErrorList fieldErrors = errors.Within("field '" + Log::Excerpt(it.key()) + "'");
                const ScreenTypes::FieldSetter* field = type->FindField(it.key());
                if (!field) {
                    fieldErrors.Add("unknown field of " + object.typeName);
                    continue;
                }
                // The setter converts the JSON value, stores it in the behaviour and returns a
                // problem text that is empty on success.
                const std::string problem = field->apply(*object.behaviour, it.value());
                if (!problem.empty()) fieldErrors.Add("(" + field->typeName + ") " + problem);
            }
        }
    }
    if (entry.contains("audio")) {
        object.audioSource = ReadAudioSource(entry["audio"], errors.Within("'audio'"));
        // The behaviour gets a plain pointer while the SceneObject keeps ownership. Moving the
        // SceneObject into the vector moves only the owning pointer, so the address stays good.
        if (object.audioSource) object.behaviour->AttachAudioSource(object.audioSource.get());
    }
    return object;
}

std::optional<LoadedScene> ReadScene(const Json& root, const ErrorList& errors) {
    if (!root.is_object()) {
        errors.Add("expected an object {\"name\": ..., \"objects\": [...]}, got " + KindName(root));
        return std::nullopt;
    }
    CheckKeys(root, {"name", "objects"}, errors);
    LoadedScene scene;
    if (!root.contains("name") || !root["name"].is_string())
        errors.Add("missing key 'name' (the scene's name)");
    else
        scene.name = root["name"].get<std::string>();
    if (!root.contains("objects") || !root["objects"].is_array()) {
        errors.Add("missing key 'objects' (an array of scene objects)");
        return std::nullopt;
    }
    const Json& objects = root["objects"];
    // Checked before the loop, so an oversized file is turned away before a single object is
    // built.
    if (objects.size() > kMaxSceneObjects) {
        errors.Add("'objects': " + std::to_string(objects.size()) + " objects, more than the " +
                   std::to_string(kMaxSceneObjects) + " a scene may have");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        std::string place = "object " + std::to_string(i);
        // The name and type are put into the place only if they are strings; ReadObject reports
        // them otherwise. The index is there in either case, so unnamed objects can still be
        // found.
        if (objects[i].is_object() && objects[i].contains("name") && objects[i]["name"].is_string())
            place += " '" + Log::Excerpt(objects[i]["name"].get<std::string>()) + "'";
        if (objects[i].is_object() && objects[i].contains("type") && objects[i]["type"].is_string())
            place += " (" + Log::Excerpt(objects[i]["type"].get<std::string>()) + ")";
        // An object that could not be built is left out and the rest are still read, so their
        // problems show up too.
        if (auto object = ReadObject(objects[i], errors.Within(place))) scene.objects.push_back(std::move(*object));
    }
    return scene;
}

}  // namespace

std::optional<LoadedScene> LoadSceneFile(const std::string& filePath, std::vector<std::string>& errors) {
    std::string error;
    const auto text = Resources::ReadFile(filePath, &error, kMaxSceneFileBytes);
    if (!text) {
        errors.push_back(error);
        return std::nullopt;
    }
    return LoadSceneText(*text, filePath, errors);
}

std::optional<LoadedScene> LoadSceneText(const std::string& text, const std::string& filePath,
                                         std::vector<std::string>& errors) {
    // The caller's list may not be empty, so success is judged by whether it grew and not by
    // whether it is empty.
    const std::size_t errorsBefore = errors.size();
    std::string error;
    const auto root = ParseJsonText(text, filePath, error);
    if (!root) {
        errors.push_back(error);
        return std::nullopt;
    }
    std::optional<LoadedScene> scene;
    const ErrorList problems(errors, Log::Excerpt(filePath, Log::kPathExcerptLength));
    try {
        scene = ReadScene(*root, problems);
        problems.Finish();
    } catch (const nlohmann::json::exception& failure) {
        // The reader checks every kind before reading; this is the net under it.
        errors.push_back(filePath + ": " + Log::Excerpt(failure.what(), 240));
    }
    // Any reported problem discards the scene along with the objects already built for it.
    if (errors.size() != errorsBefore) return std::nullopt;
    return scene;
}

std::optional<LoadedScene> LoadSceneByName(const std::string& name, std::vector<std::string>& errors,
                                           std::string* file) {
    std::string error;
    // Set to the list's path first and replaced only once an entry is found, so every early return
    // leaves the file that is to blame.
    if (file) *file = Resources::Root() + "/" + SceneList::kResourcePath + ".json";
    const auto scenes = SceneList::Read(error);
    if (!scenes) {
        errors.push_back(error);
        return std::nullopt;
    }
    const SceneEntry* entry = SceneList::Find(*scenes, name);
    if (!entry) {
        errors.push_back(SceneList::UnknownSceneError(name, *scenes));
        return std::nullopt;
    }
    // An entry with the file "Game.json" becomes "Scenes/Game.json" below the resource root.
    const std::string resourcePath = "Scenes/" + entry->file;
    if (file) *file = Resources::Root() + "/" + resourcePath;
    const auto sceneFile = Resources::Resolve(resourcePath, "", &error);
    if (!sceneFile) {
        errors.push_back("scene '" + Log::Excerpt(name) + "': " + error);
        return std::nullopt;
    }
    auto scene = LoadSceneFile(*sceneFile, errors);
    // The name inside the file becomes the active scene name in Session, so a difference from the
    // list would leave the scene running under a name that was not asked for.
    if (scene && scene->name != name) {
        errors.push_back(*sceneFile + ": the file names its scene '" + Log::Excerpt(scene->name) +
                         "' but the scene list calls it '" + Log::Excerpt(name) + "'");
        return std::nullopt;
    }
    return scene;
}

}  // namespace Platform
