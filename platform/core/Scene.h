#pragma once
// Scene objects and scenes. A scene is a data file under assets/Scenes that
// lists objects, the screen type of each and the values of its public fields;
// screen types register their fields by name so the platform never knows them.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Audio.h"
#include "platform/core/Texture.h"
#include "platform/core/Types.h"

namespace Platform {

class Behaviour {
public:
    virtual ~Behaviour() = default;
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnGUI() {}

    // The audio source on the same scene object, or nullptr.
    AudioSource* GetAudioSource() const { return audioSource_; }
    void AttachAudioSource(AudioSource* source) { audioSource_ = source; }

private:
    AudioSource* audioSource_ = nullptr;
};

// The values a number field accepts, both ends included; a field whose value
// sizes an allocation (a count) names one.
struct FieldRange {
    double min = -std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::max();
};

// One settable public field of a screen type, bound to its member.
template <class T>
struct Field {
    using Member = std::variant<float T::*, int T::*, bool T::*, Vec2 T::*, Vec3 T::*, RectF T::*, ColorF T::*,
                                Texture T::*, std::string T::*>;
    std::string name;
    Member member;
    FieldRange range{};
};

namespace ScreenTypes {
using Factory = std::function<std::unique_ptr<Behaviour>()>;
// Setter applied by the scene loader; gives "" on success or what was wrong.
struct FieldSetter {
    std::string name;
    std::string typeName;  // "float", "int", "bool", "Vec2", "Vec3", "RectF", "ColorF", "Texture", "string"
    std::function<std::string(Behaviour&, const nlohmann::json& value)> apply;
};
void RegisterType(const std::string& typeName, Factory factory, std::vector<FieldSetter> fields);
bool IsRegistered(const std::string& typeName);

template <class T>
void Register(const std::string& typeName, std::vector<Field<T>> fields);
}  // namespace ScreenTypes

namespace SceneManager {
// Takes effect at the end of the frame; asking again before then is harmless:
// the last request of a frame wins.
// An unknown name is reported and the current scene stays.
void LoadScene(const std::string& name);
const std::string& ActiveSceneName();
}  // namespace SceneManager

}  // namespace Platform

#include "platform/core/SceneFields.inl"
