// Scene changes: a screen asks for a scene by name, the frame loop takes the
// request at the end of the frame and reports which scene became active.
#include <set>

#include "platform/core/Log.h"
#include "platform/core/SceneRegistry.h"

namespace Platform {

namespace SceneManager {
namespace {
// What the module holds: the active scene, the request waiting for the end
// of the frame, and the names refused since a scene last became active (a
// screen that asks every frame is told once).
struct State {
    std::string activeName;
    std::optional<std::string> requested;
    std::set<std::string> refusedNames;
};
State& Current() {
    static State state;
    return state;
}
std::string& ActiveName() { return Current().activeName; }
std::optional<std::string>& Requested() { return Current().requested; }
std::set<std::string>& RefusedNames() { return Current().refusedNames; }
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

void Reset() { Current() = State{}; }

}  // namespace SceneManager

}  // namespace Platform
