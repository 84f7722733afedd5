#pragma once
// Builds a scene's objects from its data file: screen objects of registered
// types with their fields set, and the audio sources that live beside them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../core/Audio.h"
#include "../core/Scene.h"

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
std::optional<LoadedScene> LoadSceneByName(const std::string& name, std::vector<std::string>& errors);
// A scene file given by its path (tests use fixtures outside the assets).
std::optional<LoadedScene> LoadSceneFile(const std::string& filePath, std::vector<std::string>& errors);

}  // namespace Platform
