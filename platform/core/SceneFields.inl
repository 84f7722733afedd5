#pragma once
// Turns a list of Field<T> into the loader's type-erased setters.

namespace Platform {
namespace ScreenTypes {

// Each reads one JSON value into `out`; "" on success, else what was expected.
std::string ReadField(const nlohmann::json& value, float& out);
std::string ReadField(const nlohmann::json& value, int& out);
std::string ReadField(const nlohmann::json& value, bool& out);
std::string ReadField(const nlohmann::json& value, Vec2& out);
std::string ReadField(const nlohmann::json& value, Vec3& out);
std::string ReadField(const nlohmann::json& value, RectF& out);
std::string ReadField(const nlohmann::json& value, ColorF& out);
std::string ReadField(const nlohmann::json& value, Texture& out);  // a resource path
// What a Texture field's resource path loads through: the runtime sets the
// renderer's loader when it starts one; until then no texture field loads.
using TextureLoader = bool (*)(const std::string& resourcePath, Texture& out);
void SetTextureLoader(TextureLoader loader);
std::string ReadField(const nlohmann::json& value, std::string& out);
// "" when `value` is no number or one inside `range`, else what was expected.
std::string CheckRange(const nlohmann::json& value, const FieldRange& range);

template <class M>
constexpr const char* FieldTypeName();
template <>
constexpr const char* FieldTypeName<float>() {
    return "float";
}
template <>
constexpr const char* FieldTypeName<int>() {
    return "int";
}
template <>
constexpr const char* FieldTypeName<bool>() {
    return "bool";
}
template <>
constexpr const char* FieldTypeName<Vec2>() {
    return "Vec2";
}
template <>
constexpr const char* FieldTypeName<Vec3>() {
    return "Vec3";
}
template <>
constexpr const char* FieldTypeName<RectF>() {
    return "RectF";
}
template <>
constexpr const char* FieldTypeName<ColorF>() {
    return "ColorF";
}
template <>
constexpr const char* FieldTypeName<Texture>() {
    return "Texture";
}
template <>
constexpr const char* FieldTypeName<std::string>() {
    return "string";
}

template <class T>
void Register(const std::string& typeName, std::vector<Field<T>> fields) {
    std::vector<FieldSetter> setters;
    for (auto& field : fields) {
        std::visit(
            [&](auto member) {
                using M = std::remove_reference_t<decltype(std::declval<T&>().*member)>;
                setters.push_back({field.name, FieldTypeName<M>(),
                                   [member, range = field.range](Behaviour& object, const nlohmann::json& value) {
                                       std::string problem = CheckRange(value, range);
                                       if (problem.empty()) problem = ReadField(value, static_cast<T&>(object).*member);
                                       return problem;
                                   }});
            },
            field.member);
    }
    RegisterType(
        typeName, [] { return std::unique_ptr<Behaviour>(new T()); }, std::move(setters));
}

}  // namespace ScreenTypes
}  // namespace Platform
