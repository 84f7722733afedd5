#pragma once
// Shaders (loaded by resource path from one file holding both stages and their
// render state) and materials (a shader with property values set by name).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Texture.h"
#include "platform/core/Types.h"

namespace Platform {

// Property names are interned once; a draw passes ids and hashes no strings.
using PropertyId = int;
PropertyId PropertyToId(std::string_view name);
const std::string& PropertyName(PropertyId id);

class Shader {
public:
    struct Impl;

    Shader() = default;
    // Loads "Area/Shader/NameShader" from assets once and caches it. A missing
    // file or one that fails to compile is reported once, with its path and the
    // compiler's log; the handle then tests false and draws with it are skipped.
    static Shader Find(const std::string& resourcePath);

    explicit operator bool() const;
    const std::string& Path() const;

    const std::shared_ptr<Impl>& impl() const { return impl_; }
    explicit Shader(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

private:
    std::shared_ptr<Impl> impl_;
};

enum class PropertyKind { Float, Color, Vector, Matrix, Texture };

class Material {
public:
    struct Impl;

    Material() = default;
    explicit Material(const Shader& shader);  // counted per shader path

    explicit operator bool() const;
    Shader GetShader() const;

    void SetFloat(PropertyId id, float value);
    void SetColor(PropertyId id, const ColorF& value);
    void SetVector(PropertyId id, const Vec4& value);
    void SetMatrix(PropertyId id, const Mat4& value);
    void SetTexture(PropertyId id, const Texture& value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToId(name), value); }
    void SetColor(std::string_view name, const ColorF& value) { SetColor(PropertyToId(name), value); }
    void SetVector(std::string_view name, const Vec4& value) { SetVector(PropertyToId(name), value); }
    void SetMatrix(std::string_view name, const Mat4& value) { SetMatrix(PropertyToId(name), value); }
    void SetTexture(std::string_view name, const Texture& value) { SetTexture(PropertyToId(name), value); }

    bool HasProperty(PropertyId id) const;
    float GetFloat(PropertyId id) const;
    ColorF GetColor(PropertyId id) const;
    Vec4 GetVector(PropertyId id) const;
    Mat4 GetMatrix(PropertyId id) const;

    // Makes this material's pass current: binds the program and uploads the
    // properties. Mesh and immediate draws use the current pass. Gives false
    // (and the draws that follow are skipped) when the shader is unusable.
    bool SetPass(int pass);

    // Frees the material; the handle then tests false.
    void Destroy();

    const std::shared_ptr<Impl>& impl() const { return impl_; }

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace Platform
