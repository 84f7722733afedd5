// Scene changes: a screen asks for a scene by name, the frame loop takes the
// request at the end of the frame and reports which scene became active.
#include <set>

#include "platform/core/Log.h"
#include "platform/core/SceneRegistry.h"

namespace Platform {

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
