// The screen types that registered themselves, by name: the scene loader
// creates objects and sets their fields through this table only.
#include <map>

#include "platform/core/SceneRegistry.h"

namespace Platform {
namespace ScreenTypes {
namespace {

std::map<std::string, TypeInfo>& Registry() {
    static std::map<std::string, TypeInfo> registry;
    return registry;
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

}  // namespace ScreenTypes
}  // namespace Platform
