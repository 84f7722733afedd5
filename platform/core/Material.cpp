// Shaders and materials, by job:
//   property names      Names, PropertyToId, PropertyName: interned once
//   shader cache        ShaderCache, Shader::Find: one shader per resource
//                       path, and the load that failed
//   GL compile and link CompileStage, BuildProgram, LoadShader,
//                       Shader::Impl::RemakeGpuObjects
//   uniform reflection  QueryUniform: a property's uniform, checked by type
//   property storage    Slot and the Material's setters, getters, SetPass
//                       and Destroy
#include "platform/core/Material.h"

#include <map>
#include <utility>
#include <vector>

#include "platform/core/Capture.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/DrawBatch.h"
#include "platform/render/GpuCommands.h"
#include "platform/render/GpuObjects.h"
#include "platform/render/PlatformAssets.h"
#include "platform/render/Pipeline.h"
#include "platform/render/ShaderFile.h"

namespace Platform {
namespace {

struct PropertyNames {
    std::map<std::string, PropertyId, std::less<>> ids;
    std::vector<std::string> names;
};

PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

struct ShaderCacheEntry {
    std::shared_ptr<Shader::Impl> shader;
    LoadFailure failure;
};

std::map<std::string, ShaderCacheEntry>& ShaderCache() {
    static std::map<std::string, ShaderCacheEntry> cache;
    return cache;
}

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        if (isProgram)
            glGetProgramInfoLog(object, length, nullptr, log.data());
        else
            glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Gives the compiled stage, or 0 with the compiler's log in `error`.
GLuint CompileStage(GLenum stage, const std::string& body, int firstLine, std::string& error) {
    const std::string source = CompilableSource(body, firstLine);
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    error = std::string(stage == GL_VERTEX_SHADER ? "the #vertex" : "the #fragment") + " section does not compile:\n" +
            InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

// Gives the linked program of the two stages, or 0 with why in `error`.
GLuint LinkProgram(const std::string& vertexSource, int vertexFirstLine, const std::string& fragmentSource,
                   int fragmentFirstLine, std::string& error) {
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, vertexFirstLine, error);
    if (vertex == 0) return 0;
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, fragmentFirstLine, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return 0;
    }
    GLuint program = Gpu::Create(Gpu::ObjectKind::Program);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    for (const VertexAttribute& attribute : kVertexAttributes)
        glBindAttribLocation(program, attribute.location, attribute.name);
    glBindAttribLocation(program, kBatchRecordLocation, kBatchRecordAttribute);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        error = "the program does not link:\n" + InfoLog(program, true);
        Gpu::Delete(Gpu::ObjectKind::Program, program);
        return 0;
    }
    return program;
}

// The instanced form of the shader, when it has one; without, its draws go
// one by one (a shader of the app's own that should have one is reported).
void BuildBatchedProgram(const ShaderFile& file, Shader::Impl& shader) {
    Shader::Impl::Batched& batched = shader.batched;
    batched = Shader::Impl::Batched();
    std::string reason;
    auto source =
        BatchShaderSource(file.vertexSource, file.fragmentSource, file.vertexFirstLine, file.fragmentFirstLine, reason);
    if (!source) {
        Log::Info("Shader \"" + Log::Excerpt(shader.path) + "\": draws one by one: " + reason);
        return;
    }
    batched.program =
        LinkProgram(source->vertexSource, file.vertexFirstLine, source->fragmentSource, file.fragmentFirstLine, reason);
    if (batched.program == 0) {
        Log::Error("Shader \"" + Log::Excerpt(shader.path) +
                   "\": its batched form, drawn one by one instead: " + reason);
        return;
    }
    batched.source = std::move(*source);
    DrawBatch::AttachBatchRecords(shader);
}

bool BuildProgram(const ShaderFile& file, Shader::Impl& shader, std::string& error) {
    const GLuint program =
        LinkProgram(file.vertexSource, file.vertexFirstLine, file.fragmentSource, file.fragmentFirstLine, error);
    if (program == 0) return false;
    shader.program = program;
    shader.generation = Render::Generation();
    shader.state = file.state;
    shader.alphaFrom = file.alphaFrom.empty() ? -1 : PropertyToId(file.alphaFrom);
    shader.spreadWithin = file.spreadWithin;
    const bool detailed = !file.circleDetail.radius.empty();
    shader.detailRadius = detailed ? PropertyToId(file.circleDetail.radius) : -1;
    shader.detailMatrix = file.circleDetail.matrix.empty() ? -1 : PropertyToId(file.circleDetail.matrix);
    shader.detailSagittaPixels = file.circleDetail.sagittaPixels;
    const std::pair<const char*, Shader::Impl::BoundsKind> kBoundsKinds[] = {{"circle",
                                                                              Shader::Impl::BoundsKind::Circle},
                                                                             {"box", Shader::Impl::BoundsKind::Box},
                                                                             {"segment",
                                                                              Shader::Impl::BoundsKind::Segment}};
    shader.boundsKind = Shader::Impl::BoundsKind::None;
    for (const auto& [name, kind] : kBoundsKinds)
        if (file.bounds.kind == name) shader.boundsKind = kind;
    shader.boundsProperties.clear();
    for (const std::string& property : file.bounds.properties)
        shader.boundsProperties.push_back(PropertyToId(property));
    shader.detailStep = glGetUniformLocation(program, "DetailStep");
    shader.detailTurn = glGetUniformLocation(program, "DetailTurn");
    shader.modelMatrix = glGetUniformLocation(program, "ModelMatrix");
    shader.modelViewMatrix = glGetUniformLocation(program, "ModelViewMatrix");
    shader.projectionMatrix = glGetUniformLocation(program, "ProjectionMatrix");
    shader.screenSize = glGetUniformLocation(program, "ScreenSize");
    BuildBatchedProgram(file, shader);
    return true;
}

// Shared GLSL pulled into shader files by `#include`.
constexpr const char* kShaderIncludeExtension = ".glslinc";

// Loads, compiles and links; gives null after reporting what went wrong.
std::shared_ptr<Shader::Impl> LoadShader(const std::string& resourcePath) {
    const std::string label = "Shader \"" + Log::Excerpt(resourcePath) + "\"";
    if (!Render::Initialized()) {
        Log::Error(label + ": cannot be loaded before the renderer has a GL context");
        return nullptr;
    }
    Stats::CountShaderLoad(resourcePath);
    std::string error;
    const auto file = Resources::Resolve(resourcePath, ".glsl", &error);
    if (!file) {
        Log::Error(label + ": " + error);
        return nullptr;
    }
    const auto text = Resources::ReadFile(*file, &error, kMaxShaderFileBytes);
    if (!text) {
        Log::Error(label + ": " + error);
        return nullptr;
    }
    const ShaderIncludeReader readInclude = [](const std::string& includePath, std::size_t maxBytes,
                                               std::string& includeError) {
        const auto includeFile = Resources::Resolve(includePath, kShaderIncludeExtension, &includeError);
        if (!includeFile) return std::optional<std::string>();
        return Resources::ReadFile(*includeFile, &includeError, maxBytes);
    };
    const auto parsed = ParseShaderFile(*text, *file, error, readInclude);
    if (!parsed) {
        Log::Error(label + ": " + error);
        return nullptr;
    }
    auto shader = std::make_shared<Shader::Impl>();
    shader->path = resourcePath;
    shader->source = *parsed;
    if (!BuildProgram(*parsed, *shader, error)) {
        Log::Error(label + " (" + *file + "): " + error);
        return nullptr;
    }
    Pipeline::Warm(*shader);
    return shader;
}

const std::string kNoPath;

}  // namespace

PropertyId PropertyToId(std::string_view name) {
    PropertyNames& names = Names();
    const auto found = names.ids.find(name);
    if (found != names.ids.end()) return found->second;
    const auto id = static_cast<PropertyId>(names.names.size());
    names.names.emplace_back(name);
    names.ids.emplace(std::string(name), id);
    return id;
}

const std::string& PropertyName(PropertyId id) {
    const PropertyNames& names = Names();
    if (id < 0 || static_cast<std::size_t>(id) >= names.names.size()) return kNoPath;
    return names.names[static_cast<std::size_t>(id)];
}

// Shader ------------------------------------------------------------------

Shader::Impl::~Impl() {
    if (!Alive()) return;
    Gpu::Delete(Gpu::ObjectKind::Program, program);
    Gpu::Delete(Gpu::ObjectKind::Program, batched.program);
}

bool Shader::Impl::RemakeGpuObjects(std::string& error) {
    if (generation != Render::Generation()) return true;
    if (BuildProgram(source, *this, error)) return true;
    error = "Shader \"" + Log::Excerpt(path) + "\": " + error;
    return false;
}

namespace {

bool KindFillsType(PropertyKind kind, GLenum type) {
    switch (kind) {
        case PropertyKind::Float: return type == GL_FLOAT;
        case PropertyKind::Color:
        case PropertyKind::Vector: return type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4;
        case PropertyKind::Matrix: return type == GL_FLOAT_MAT4;
        case PropertyKind::Texture: return type == GL_SAMPLER_2D;
    }
    return false;
}

const char* GlslTypeName(GLenum type) {
    switch (type) {
        case GL_FLOAT: return "float";
        case GL_FLOAT_VEC2: return "vec2";
        case GL_FLOAT_VEC3: return "vec3";
        case GL_FLOAT_VEC4: return "vec4";
        case GL_FLOAT_MAT2: return "mat2";
        case GL_FLOAT_MAT3: return "mat3";
        case GL_FLOAT_MAT4: return "mat4";
        case GL_INT: return "int";
        case GL_BOOL: return "bool";
        case GL_SAMPLER_2D: return "sampler2D";
        default: return "of another type";
    }
}

const char* KindName(PropertyKind kind) {
    switch (kind) {
        case PropertyKind::Float: return "a float";
        case PropertyKind::Color: return "a colour";
        case PropertyKind::Vector: return "a vector";
        case PropertyKind::Matrix: return "a matrix";
        case PropertyKind::Texture: return "a texture";
    }
    return "";
}

}  // namespace

const Shader::Impl::Uniform& Shader::Impl::QueryUniform(PropertyId id, PropertyKind kind) {
    static const Uniform kNone{-1, 0};
    if (id < 0) return kNone;
    const auto index = static_cast<std::size_t>(id);
    if (index >= uniforms.size()) uniforms.resize(index + 1);
    Uniform& uniform = uniforms[index];
    if (uniform.location != kUnqueried) return uniform;

    const std::string& name = PropertyName(id);
    uniform.location = glGetUniformLocation(program, name.c_str());
    if (uniform.location < 0) return uniform;
    const char* names[] = {name.c_str()};
    GLuint uniformIndex = GL_INVALID_INDEX;
    glGetUniformIndices(program, 1, names, &uniformIndex);
    GLint type = 0;
    if (uniformIndex != GL_INVALID_INDEX) glGetActiveUniformsiv(program, 1, &uniformIndex, GL_UNIFORM_TYPE, &type);
    uniform.type = static_cast<GLenum>(type);
    if (!KindFillsType(kind, uniform.type)) {
        Log::Error("Shader \"" + path + "\": property \"" + name + "\" is " + KindName(kind) +
                   " but the shader declares it " + GlslTypeName(uniform.type) + "; the value is not sent");
        uniform.location = -1;
    }
    return uniform;
}

Shader Shader::Find(const std::string& resourcePath) {
    ShaderCacheEntry& entry = ShaderCache()[resourcePath];
    // While the context is lost a cached shader is still the one to use: it is built again with the context.
    if (entry.shader && (entry.shader->Alive() || Render::ContextIsLost())) return Shader(entry.shader);
    if (entry.failure.Applies()) return Shader();
    entry.shader = LoadShader(resourcePath);
    if (!entry.shader) {
        entry.failure.Remember();
        return Shader();
    }
    return Shader(entry.shader);
}

Shader::operator bool() const { return impl_ && impl_->Alive(); }

const std::string& Shader::Path() const { return impl_ ? impl_->path : kNoPath; }

// Material ----------------------------------------------------------------

namespace {

// The slot for `id`, made on first use; later sets reuse it without allocating.
MaterialProperty& Slot(Material::Impl& material, PropertyId id, PropertyKind kind) {
    // An id no name was interned for has no uniform: its value goes nowhere.
    static MaterialProperty unnamed;
    if (id < 0) return unnamed;
    if (const int slot = material.SlotIndex(id); slot >= 0) {
        MaterialProperty& property = material.properties[static_cast<std::size_t>(slot)];
        property.kind = kind;
        return property;
    }
    const auto index = static_cast<std::size_t>(id);
    if (index >= material.slotById.size()) material.slotById.resize(index + 1, -1);
    material.slotById[index] = static_cast<int>(material.properties.size());
    material.properties.push_back(MaterialProperty{id, kind, {}, Texture()});
    return material.properties.back();
}

}  // namespace

Material::Material(const Shader& shader) : impl_(std::make_shared<Impl>()) {
    impl_->shader = shader.impl();
    impl_->shaderPath = shader.Path();
    impl_->generation = Render::Generation();
    Stats::CountMaterialCreation(impl_->shaderPath);
}

Material::operator bool() const { return impl_ && impl_->Alive(); }

Shader Material::GetShader() const { return impl_ ? Shader(impl_->shader) : Shader(); }

void Material::SetFloat(PropertyId id, float value) {
    if (impl_) Slot(*impl_, id, PropertyKind::Float).value[0] = value;
}

void Material::SetColor(PropertyId id, const ColorF& value) {
    if (!impl_) return;
    auto& slot = Slot(*impl_, id, PropertyKind::Color).value;
    slot[0] = value.r;
    slot[1] = value.g;
    slot[2] = value.b;
    slot[3] = value.a;
}

void Material::SetVector(PropertyId id, const Vec4& value) {
    if (!impl_) return;
    auto& slot = Slot(*impl_, id, PropertyKind::Vector).value;
    slot[0] = value.x;
    slot[1] = value.y;
    slot[2] = value.z;
    slot[3] = value.w;
}

void Material::SetMatrix(PropertyId id, const Mat4& value) {
    if (impl_) Slot(*impl_, id, PropertyKind::Matrix).value = value.m;
}

void Material::SetTexture(PropertyId id, const Texture& value) {
    if (impl_) Slot(*impl_, id, PropertyKind::Texture).texture = value;
}

bool Material::HasProperty(PropertyId id) const { return impl_ && impl_->Find(id); }

float Material::GetFloat(PropertyId id) const {
    const MaterialProperty* property = impl_ ? impl_->Find(id) : nullptr;
    return property ? property->value[0] : 0.0f;
}

ColorF Material::GetColor(PropertyId id) const {
    const MaterialProperty* property = impl_ ? impl_->Find(id) : nullptr;
    if (!property) return {};
    return {property->value[0], property->value[1], property->value[2], property->value[3]};
}

Vec4 Material::GetVector(PropertyId id) const {
    const MaterialProperty* property = impl_ ? impl_->Find(id) : nullptr;
    if (!property) return {};
    return {property->value[0], property->value[1], property->value[2], property->value[3]};
}

Mat4 Material::GetMatrix(PropertyId id) const {
    const MaterialProperty* property = impl_ ? impl_->Find(id) : nullptr;
    Mat4 matrix;
    if (property) matrix.m = property->value;
    return matrix;
}

bool Material::SetPass(int pass) {
    if (!impl_) return false;
    if (pass != 0) {
        Log::Error("Material of \"" + impl_->shaderPath + "\": pass " + std::to_string(pass) +
                   " does not exist (shader files have one pass, 0)");
        return false;
    }
    return Pipeline::SetPass(impl_);
}

void Material::Destroy() {
    if (!impl_) return;
    impl_->destroyed = true;
    impl_->properties.clear();
    impl_->slotById.clear();
}

}  // namespace Platform
