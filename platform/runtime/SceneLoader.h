#pragma once
// Builds a scene's objects from its data file: screen objects of registered
// types with their fields set, and the audio sources that live beside them.
//
// assets/Scenes/SceneList.json names the scenes; the first is the start scene:
//   {"scenes": [{"name": "Game Scene", "file": "Game.json"}, ...]}
// A scene file:
//   {"name": "Game Scene", "objects": [
//     {"name": "Calculator", "type": "CALCULATOR",
//      "fields": {"BackgroundTexture": "UI/Texture/KeypadTexture", "NumberRectangle": [x, y, w, h], ...},
//      "audio": {"clip": "Intro/Audio/IntroAudio", "volume": 1, "playOnAwake": true, "loop": false}}]}
// Field values: numbers (an int must be whole), true/false, [x, y] Vec2,
// [x, y, z] Vec3, [x, y, w, h] RectF, [r, g, b, a] ColorF, a texture's
// resource path, or a string. "fields" and "audio" are optional; in "audio"
// only "clip" is required. Unknown keys, types and fields are errors.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Audio.h"
#include "platform/core/Scene.h"

namespace Platform {

struct SceneObject {
    std::string name;
    std::string typeName;
    // Declared before the behaviour so that it outlives the pointer the behaviour holds.
    std::unique_ptr<AudioSource> audioSource;
    std::unique_ptr<Behaviour> behaviour;
    bool started = false;
};

struct LoadedScene {
    std::string name;
    std::vector<SceneObject> objects;
};

// The scene of the scene list called `name`. Nothing, with every problem
// found in `errors`, when the name is unknown or the file has any error.
// `file`, when given, is set to the file the problem lies in: the scene's
// own, or the scene list when the name leads to no file.
std::optional<LoadedScene> LoadSceneByName(const std::string& name, std::vector<std::string>& errors,
                                           std::string* file = nullptr);
// A scene file given by its path (tests use fixtures outside the assets).
std::optional<LoadedScene> LoadSceneFile(const std::string& filePath, std::vector<std::string>& errors);
// A scene file's text; `fileName` names it in the errors.
std::optional<LoadedScene> LoadSceneText(const std::string& text, const std::string& fileName,
                                         std::vector<std::string>& errors);

}  // namespace Platform
