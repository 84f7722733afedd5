#pragma once
// The runtime's side of Scene.h: the registered screen types, the scene list
// and the scene change that SceneManager::LoadScene requests.
//   SceneScreenTypes.cpp   the screen-type registry
//   SceneFieldReaders.cpp  a JSON value into a field (SceneFields.inl)
//   SceneJson.cpp          JSON text to a value, with its limits
//   SceneList.cpp          the scene list
//   SceneChanges.cpp       scene change requests and the active scene
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"

namespace Platform {

namespace ScreenTypes {
struct TypeInfo {
    Factory factory;
    std::vector<FieldSetter> fields;
    const FieldSetter* FindField(const std::string& name) const;
};
// nullptr for a type nobody registered.
const TypeInfo* Find(const std::string& typeName);
std::vector<std::string> RegisteredNames();
}  // namespace ScreenTypes

// Scene files are a few kilobytes; a parsed JSON value takes many times its
// text, so larger files are refused before they are read.
constexpr std::size_t kMaxSceneFileBytes = 4u << 20;

// Parses JSON text; nothing, with `file`, the parser's position and what was
// wrong in `error`, when it is malformed. Values nested too deep and numbers
// beyond the double range are errors too.
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& file, std::string& error);

struct SceneEntry {
    std::string name;
    std::string file;  // under Scenes/ in the assets folder
};

namespace SceneList {
constexpr const char* kResourcePath = "Scenes/SceneList";
// Reads assets/Scenes/SceneList.json; nothing, with what was wrong, when it
// is missing or malformed.
std::optional<std::vector<SceneEntry>> Read(std::string& error);
// The same for the list's text; `file` names it in the error.
std::optional<std::vector<SceneEntry>> Parse(const std::string& text, const std::string& file, std::string& error);
const SceneEntry* Find(const std::vector<SceneEntry>& scenes, const std::string& name);
// "unknown scene 'X' (the scene list has 'A', 'B')"
std::string UnknownSceneError(const std::string& name, const std::vector<SceneEntry>& scenes);
}  // namespace SceneList

namespace SceneManager {
// The scene asked for during this frame, cleared by taking it.
std::optional<std::string> TakeRequestedScene();
void SetActiveSceneName(const std::string& name);
// As a new session starts: no scene active, none asked for, none refused.
void Reset();
}  // namespace SceneManager

}  // namespace Platform
