// Shaders and materials, by job:
//   property names      Names, PropertyToId, PropertyName: interned once
//   shader cache        ShaderCache, Shader::Find: one shader per resource
//                       path, and the load that failed
//   building            BuildProgram, LoadShader, Shader::Impl::RemakeGpuObjects
//                       (the GL side is render/ShaderProgram)
//   uniform lookup      QueryUniform: a property's uniform, reported once
//                       when its type does not fit
//   property storage    Slot and the Material's setters, getters, SetPass
//                       and Destroy
#include "platform/core/Material.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/Capture.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/DrawBatch.h"
#include "platform/render/GpuObjects.h"
#include "platform/render/PlatformAssets.h"
#include "platform/render/Pipeline.h"
#include "platform/render/ShaderFile.h"
#include "platform/render/ShaderProgram.h"

namespace Platform {
namespace {

// Two directions of one table: names[id] is the name, ids[name] the id. PropertyToId adds to both
// together, so ids run from 0 without gaps. The transparent comparison lets a string_view be
// looked up without building a string.
struct PropertyNames {
    std::map<std::string, PropertyId, std::less<>> ids;
    std::vector<std::string> names;
};

using ShaderCacheEntry = CachedLoad<Shader::Impl>;

// What the module holds: the interned property names (ids live as long as
// the program, so nothing forgets them) and one shader per resource path.
struct State {
    PropertyNames names;
    std::map<std::string, ShaderCacheEntry> shaderCache;
};

State& Current() {
    static State state;
    return state;
}

PropertyNames& Names() { return Current().names; }

std::map<std::string, ShaderCacheEntry>& ShaderCache() { return Current().shaderCache; }

// The instanced form of the shader, when it has one; without, its draws go
// one by one (a shader of the app's own that should have one is reported).
void BuildBatchedProgram(const ShaderFile& file, Shader::Impl& shader) {
    Shader::Impl::Batched& batched = shader.batched;
    // Reset before anything can fail, so a rebuild that ends without a batched form does not keep
    // the program name of an earlier build.
    batched = Shader::Impl::Batched();
    std::string reason;
    auto source =
        BatchShaderSource(file.vertexSource, file.fragmentSource, file.vertexFirstLine, file.fragmentFirstLine, reason);
    if (!source) {
        // Having no batched form is only logged as information, with the reason; a form that was
        // generated but does not link is an error. Either way the plain program still draws.
        Log::Info("Shader \"" + Log::Excerpt(shader.path) + "\": draws one by one: " + reason);
        return;
    }
    batched.program = ShaderProgram::Link(source->vertexSource, file.vertexFirstLine, source->fragmentSource,
                                          file.fragmentFirstLine, reason);
    if (batched.program == 0) {
        Log::Error("Shader \"" + Log::Excerpt(shader.path) +
                   "\": its batched form, drawn one by one instead: " + reason);
        return;
    }
    // The source and the batch records are attached only once the program has linked, so an early
    // return leaves the batched part empty.
    batched.source = std::move(*source);
    DrawBatch::AttachBatchRecords(shader);
}

// Serves both the first load and the remake after a lost context, so it may run again on a shader
// that is already filled in: fields are assigned afresh and lists cleared before they are appended
// to. A link failure returns before the shader is changed.
bool BuildProgram(const ShaderFile& file, Shader::Impl& shader, std::string& error) {
    const GLuint program = ShaderProgram::Link(file.vertexSource, file.vertexFirstLine, file.fragmentSource,
                                               file.fragmentFirstLine, error);
    if (program == 0) return false;
    shader.program = program;
    shader.generation = Render::Generation();
    shader.state = file.state;
    // An empty name means the file does not give this property. It becomes -1 rather than being
    // interned, since PropertyToId would hand out a real id even for an empty string.
    shader.alphaFrom = file.alphaFrom.empty() ? -1 : PropertyToId(file.alphaFrom);
    shader.opaqueFrom = file.opaqueFrom.empty() ? -1 : PropertyToId(file.opaqueFrom);
    shader.spreadWithin = file.spreadWithin;
    shader.bandOfLoops = file.bandOfLoops;
    // The radius decides whether the shader has circle detail at all; the matrix is optional on
    // its own.
    const bool detailed = !file.circleDetail.radius.empty();
    shader.detailRadius = detailed ? PropertyToId(file.circleDetail.radius) : -1;
    shader.detailMatrix = file.circleDetail.matrix.empty() ? -1 : PropertyToId(file.circleDetail.matrix);
    shader.detailSagittaPixels = file.circleDetail.sagittaPixels;
    shader.recentSteps = {};
    shader.heldOutlineShader = file.heldOutlines.shaderPath;
    shader.heldOutlineSize = file.heldOutlines.size.empty() ? -1 : PropertyToId(file.heldOutlines.size);
    // Without the clear, a second build would append the same radii again, turning two entries
    // into four.
    shader.heldOutlineRadii.clear();
    for (const std::string& radius : file.heldOutlines.radii) shader.heldOutlineRadii.push_back(PropertyToId(radius));
    const std::pair<const char*, Shader::Impl::BoundsKind> kBoundsKinds[] = {
        {"circle", Shader::Impl::BoundsKind::Circle},
        {"box", Shader::Impl::BoundsKind::Box},
        {"segment", Shader::Impl::BoundsKind::Segment},
        {"vertices", Shader::Impl::BoundsKind::Vertices}};
    // Stays None when the file's kind is empty or matches none of the four names.
    shader.boundsKind = Shader::Impl::BoundsKind::None;
    for (const auto& [name, kind] : kBoundsKinds)
        if (file.bounds.kind == name) shader.boundsKind = kind;
    // The ids keep the file's order of properties, and are cleared first for the same reason as
    // the outline radii.
    shader.boundsProperties.clear();
    for (const std::string& property : file.bounds.properties)
        shader.boundsProperties.push_back(PropertyToId(property));
    // Needs shader.program set above, because uniform locations belong to one linked program and
    // have to be looked up again after each link.
    ShaderProgram::LocateBuiltinUniforms(shader);
    // Its outcome is not returned: a shader without a batched form is still a successful build.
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
    // Counted before the file is read, so a load that then fails on a missing file or bad source
    // counts as well, while one refused for want of a context does not.
    Stats::CountShaderLoad(resourcePath);
    std::string error;
    const auto file = Resources::Read(resourcePath, ".glsl", kMaxShaderFileBytes, error);
    if (!file) {
        Log::Error(label + ": " + error);
        return nullptr;
    }
    // Handed to the parser, which calls it for included files with a size limit of its own
    // choosing. A failed read becomes nullopt, with the reason left in includeError.
    const ShaderIncludeReader readInclude = [](const std::string& includePath, std::size_t maxBytes,
                                               std::string& includeError) {
        auto include = Resources::Read(includePath, kShaderIncludeExtension, maxBytes, includeError);
        return include ? std::optional<std::string>(std::move(include->bytes)) : std::nullopt;
    };
    const auto parsed = ParseShaderFile(file->bytes, file->path, error, readInclude);
    if (!parsed) {
        Log::Error(label + ": " + error);
        return nullptr;
    }
    auto shader = std::make_shared<Shader::Impl>();
    shader->path = resourcePath;
    // The parsed file is kept so that RemakeGpuObjects can build the program again without reading
    // from disk.
    shader->source = *parsed;
    // Returning null drops the half-made shader; only one that has built is warmed and handed to
    // the cache.
    if (!BuildProgram(*parsed, *shader, error)) {
        Log::Error(label + " (" + file->path + "): " + error);
        return nullptr;
    }
    Pipeline::Warm(*shader);
    return shader;
}

// An empty string that outlives the calls, for functions that return a reference and have no name
// or path to give.
const std::string kNoPath;

}  // namespace

// Gives the same id for the same name every time, and the next free number to a new one: the third
// distinct name gets 2.
PropertyId PropertyToId(std::string_view name) {
    PropertyNames& names = Names();
    const auto found = names.ids.find(name);
    if (found != names.ids.end()) return found->second;
    // Taken before the name is appended, when the size is still the index the name is about to
    // get.
    const auto id = static_cast<PropertyId>(names.names.size());
    names.names.emplace_back(name);
    names.ids.emplace(std::string(name), id);
    return id;
}

// Ids that were never handed out, negative ones included, give an empty string. The reference
// points into a vector that PropertyToId grows, so it should not be kept across the interning of a
// new name.
const std::string& PropertyName(PropertyId id) {
    const PropertyNames& names = Names();
    if (id < 0 || static_cast<std::size_t>(id) >= names.names.size()) return kNoPath;
    return names.names[static_cast<std::size_t>(id)];
}

// Shader ------------------------------------------------------------------

Shader::Impl::~Impl() {
    if (Alive()) ShaderProgram::Release(*this);
}

bool Shader::Impl::RemakeGpuObjects(std::string& error) {
    // A shader from another generation is left alone and reported as a success, not as an error.
    if (generation != Render::Generation()) return true;
    if (BuildProgram(source, *this, error)) return true;
    error = "Shader \"" + Log::Excerpt(path) + "\": " + error;
    return false;
}

// Answers from a table indexed by property id and asks GL only the first time. The reference
// points into that table, which a later query for a higher id resizes, so use it before querying
// again.
const Shader::Impl::Uniform& Shader::Impl::QueryUniform(PropertyId id, PropertyKind kind) {
    // Location -1 is the one GL ignores when a uniform is set, so callers need no special case for
    // an unnamed property.
    static const Uniform kNone{-1, 0};
    if (id < 0) return kNone;
    const auto index = static_cast<std::size_t>(id);
    // The table reaches as far as the highest id asked for: a query for id 40 makes it 41 entries
    // long, whether or not the lower ids are ever used.
    if (index >= uniforms.size()) uniforms.resize(index + 1);
    Uniform& uniform = uniforms[index];
    // Whatever the first query found is final, a missing or unfitting uniform included. This is
    // what keeps the error below to one report, and it means `kind` is looked at only the first
    // time.
    if (uniform.location != kUnqueried) return uniform;

    const std::string& name = PropertyName(id);
    std::string mismatch;
    uniform = ShaderProgram::Reflect(program, name, kind, mismatch);
    if (!mismatch.empty())
        Log::Error("Shader \"" + path + "\": property \"" + name + "\" " + mismatch + "; the value is not sent");
    return uniform;
}

Shader Shader::Find(const std::string& resourcePath) {
    // While the context is lost a cached shader is still the one to use: it is built again with the context.
    return Shader(ShaderCache()[resourcePath].Get(Resources::Root(), [&] { return LoadShader(resourcePath); }));
}

Shader::operator bool() const { return impl_ && impl_->Alive(); }

const std::string& Shader::Path() const { return impl_ ? impl_->path : kNoPath; }

// Material ----------------------------------------------------------------

namespace {

// Where the value of an id no name was interned for goes: nowhere, as it has
// no uniform. Apart from Slot, which would otherwise check at every set that
// it was made.
MaterialProperty& UnnamedSlot() {
    // One slot shared by all materials; what is written here is overwritten by the next such set
    // and never looked up by id.
    static MaterialProperty unnamed;
    return unnamed;
}

// A new slot for `id`, which has none yet.
MaterialProperty& AddSlot(Material::Impl& material, PropertyId id, PropertyKind kind) {
    const auto index = static_cast<std::size_t>(id);
    // slotById maps a property id to its index in `properties`, with -1 for none. If id 5 is the
    // first property set, slotById grows to six entries, five of them -1, and entry 5 becomes 0.
    if (index >= material.slotById.size()) material.slotById.resize(index + 1, -1);
    // Must read the size before the append below, when it equals the index of the new property.
    material.slotById[index] = static_cast<int>(material.properties.size());
    // The plan depends on which properties there are and of what kind, so a new property or a
    // changed kind marks it stale, while setting a new value does not.
    material.recordPlanStale = true;
    return material.properties.emplace_back(MaterialProperty{id, kind, {}, Texture()});
}

// The slot for `id`, made on first use; later sets reuse it without allocating.
inline MaterialProperty& Slot(Material::Impl& material, PropertyId id, PropertyKind kind) {
    if (id < 0) return UnnamedSlot();
    const int slot = material.SlotIndex(id);
    if (slot < 0) return AddSlot(material, id, kind);
    MaterialProperty& property = material.properties[static_cast<std::size_t>(slot)];
    // Setting a property as another kind reuses its slot. The old contents stay until the setter
    // writes, and a setter writes only the part its own kind uses.
    if (property.kind != kind) {
        property.kind = kind;
        material.recordPlanStale = true;
    }
    return property;
}

// A colour or a vector: four floats.
void SetFour(Material::Impl* material, PropertyId id, PropertyKind kind, const std::array<float, 4>& values) {
    // The value array is large enough for a matrix, so four floats fill its start and the rest
    // keeps what it had. A null material, from an empty handle, is ignored.
    if (material) std::copy(values.begin(), values.end(), Slot(*material, id, kind).value.begin());
}

}  // namespace

// An empty shader handle still gives a material with its own Impl: the shader is null and the path
// empty, and properties can be set and read as usual.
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
    SetFour(impl_.get(), id, PropertyKind::Color, {value.r, value.g, value.b, value.a});
}

void Material::SetVector(PropertyId id, const Vec4& value) {
    SetFour(impl_.get(), id, PropertyKind::Vector, {value.x, value.y, value.z, value.w});
}

void Material::SetMatrix(PropertyId id, const Mat4& value) {
    if (impl_) Slot(*impl_, id, PropertyKind::Matrix).value = value.m;
}

void Material::SetTexture(PropertyId id, const Texture& value) {
    // The handle goes into a field of its own; the slot's floats are not touched.
    if (impl_) Slot(*impl_, id, PropertyKind::Texture).texture = value;
}

// Tells whether a value was set on this material, not whether its shader has a uniform of that
// name.
bool Material::HasProperty(PropertyId id) const { return impl_ && impl_->Find(id); }

// Getters do not check the kind: this returns the first stored float, which for a colour is its
// red. A property that was not set gives 0.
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

// A property that was not set gives a default-constructed matrix.
Mat4 Material::GetMatrix(PropertyId id) const {
    const MaterialProperty* property = impl_ ? impl_->Find(id) : nullptr;
    Mat4 matrix;
    if (property) matrix.m = property->value;
    return matrix;
}

bool Material::SetPass(int pass) {
    if (!impl_) return false;
    // Pass 0 is the only one, so another number is refused here and never reaches the pipeline.
    if (pass != 0) {
        Log::Error("Material of \"" + impl_->shaderPath + "\": pass " + std::to_string(pass) +
                   " does not exist (shader files have one pass, 0)");
        return false;
    }
    return Pipeline::SetPass(impl_);
}

void Material::Destroy() {
    if (!impl_) return;
    // Marks the shared Impl and leaves impl_ in place, so other holders of the same Impl see the
    // destruction too.
    impl_->destroyed = true;
    impl_->properties.clear();
    // Has to be emptied together with `properties`: an index left here would point into a list
    // that no longer has that entry. Clearing the properties also lets go of their texture
    // handles.
    impl_->slotById.clear();
    impl_->recordPlan.clear();
    // With the plan emptied, the flag makes sure it is not taken for a current one.
    impl_->recordPlanStale = true;
}

}  // namespace Platform
