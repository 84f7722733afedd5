/*
 * Records what a frame draws and publishes, and writes it out as JSON. BeginFrame empties the two
 * in-progress lists, Record and RecordRegion append to them while capture is on, and EndFrame
 * swaps them into the lists that LastFrame and LastRegions return. ToJson works only from the
 * lists passed to it, through one Json overload per record type. The resource counters share the
 * same state object but depend on neither the capture flag nor the frame calls.
 */
#include "platform/core/Capture.h"

#include <map>

#include <nlohmann/json.hpp>

namespace Platform {
namespace {

const char* KindName(DrawKind kind) {
    switch (kind) {
        case DrawKind::GuiTexture: return "gui-texture";
        case DrawKind::GuiLabel: return "gui-label";
        case DrawKind::Mesh: return "mesh";
        case DrawKind::Immediate: return "immediate";
    }
    return "";
}

const char* PropertyKindName(PropertyKind kind) {
    switch (kind) {
        case PropertyKind::Float: return "float";
        case PropertyKind::Color: return "color";
        case PropertyKind::Vector: return "vector";
        case PropertyKind::Matrix: return "matrix";
        case PropertyKind::Texture: return "texture";
    }
    return "";
}

const char* TopologyName(MeshTopology topology) {
    switch (topology) {
        case MeshTopology::Lines: return "lines";
        case MeshTopology::Quads: return "quads";
        case MeshTopology::Triangles: return "triangles";
    }
    return "";
}

const char* PrimitiveName(Immediate::Primitive primitive) {
    switch (primitive) {
        case Immediate::Primitive::Lines: return "lines";
        case Immediate::Primitive::Quads: return "quads";
        case Immediate::Primitive::Triangles: return "triangles";
    }
    return "";
}

const char* AnchorName(TextAnchor anchor) {
    // Indexed by the enumerator's number, so the nine names must stay in TextAnchor's order,
    // counting from 0; a value outside 0 to 8 would read past the array.
    static const char* const kNames[] = {"upper-left",   "upper-center", "upper-right",  "middle-left", "middle-center",
                                         "middle-right", "lower-left",   "lower-center", "lower-right"};
    return kNames[static_cast<int>(anchor)];
}

nlohmann::ordered_json Json(const RectF& r) {
    // A braced list of pairs that each start with a string becomes a JSON object, and ordered_json
    // keeps the keys in the order written.
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}
// Plain numbers in braces become a JSON array, so opaque red is written as [1.0, 0.0, 0.0, 1.0].
nlohmann::ordered_json Json(const ColorF& c) { return {c.r, c.g, c.b, c.a}; }
nlohmann::ordered_json Json(const Vec3& v) { return {v.x, v.y, v.z}; }
nlohmann::ordered_json Json(const Vec2& v) { return {v.x, v.y}; }

nlohmann::ordered_json Json(const CapturedProperty& property) {
    nlohmann::ordered_json out{{"name", property.name}, {"kind", PropertyKindName(property.kind)}};
    switch (property.kind) {
        // A float uses only the first of the 16 slots; the others hold nothing for this kind and
        // are left out.
        case PropertyKind::Float: out["value"] = property.value[0]; break;
        case PropertyKind::Color:
        case PropertyKind::Vector:
            out["value"] = {property.value[0], property.value[1], property.value[2], property.value[3]};
            break;
        case PropertyKind::Matrix: out["value"] = property.value; break;
        case PropertyKind::Texture: out["texture"] = property.texturePath; break;
    }
    return out;
}

// Only the fields that mean something for the record's kind.
nlohmann::ordered_json Json(const DrawRecord& record) {
    nlohmann::ordered_json out{{"kind", KindName(record.kind)}, {"target", record.target}};
    // Written only when true, so a record without the key was not skipped.
    if (record.skipped) out["skipped"] = true;
    switch (record.kind) {
        case DrawKind::GuiLabel:
            out["text"] = record.text;
            out["style"] = {{"alignment", AnchorName(record.style.alignment)},
                            {"fontSize", record.style.fontSize},
                            {"textColor", Json(record.style.textColor)},
                            {"clipping", record.style.clipping}};
            // A label also has a texture, a rectangle and a tint, so it goes on into the texture
            // case, which leaves out `uv` for it.
            [[fallthrough]];
        case DrawKind::GuiTexture:
            out["texture"] = record.texturePath;
            out["screenRect"] = Json(record.screenRect);
            if (record.kind == DrawKind::GuiTexture) out["uv"] = Json(record.uv);
            out["tint"] = Json(record.tint);
            break;
        case DrawKind::Mesh:
        case DrawKind::Immediate: {
            out["shader"] = record.shaderPath;
            // Made an array explicitly: a default JSON value is null, and a draw without
            // properties has to give [].
            nlohmann::ordered_json properties = nlohmann::ordered_json::array();
            for (const CapturedProperty& property : record.properties) properties.push_back(Json(property));
            out["properties"] = std::move(properties);
            out["model"] = record.model.m;
            out["vertexCount"] = record.vertexCount;
            // A mesh is identified by name and counts alone, while an immediate draw has no named
            // mesh to refer to and so lists its vertices in full.
            if (record.kind == DrawKind::Mesh) {
                out["mesh"] = record.meshName;
                out["topology"] = TopologyName(record.topology);
                out["indicesDrawn"] = record.indicesDrawn;
            } else {
                out["primitive"] = PrimitiveName(record.primitive);
                nlohmann::ordered_json vertices = nlohmann::ordered_json::array();
                for (const CapturedVertex& vertex : record.vertices)
                    vertices.push_back(
                        {{"position", Json(vertex.position)}, {"uv", Json(vertex.uv)}, {"color", Json(vertex.color)}});
                out["vertices"] = std::move(vertices);
            }
            break;
        }
    }
    return out;
}

const char* RoleName(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Button: return "button";
        case AccessibleRole::LiveText: return "live";
    }
    return "";
}

// Live text carries its text, and whether it is the screen's copyable text.
nlohmann::ordered_json Json(const AccessibleRegion& region) {
    nlohmann::ordered_json out{{"kind", "region"}, {"name", region.name}, {"role", RoleName(region.role)}};
    out["screenRect"] = Json(region.screenRect);
    // The role decides, not the text: a live region showing nothing still writes an empty "text",
    // and a button's text is never written.
    if (region.role == AccessibleRole::LiveText) out["text"] = region.text;
    if (region.copyable) out["copyable"] = true;
    return out;
}

struct Counters {
    // The comparator is part of the map's type, so Count's parameter has to name the same one.
    std::map<std::string, int, std::less<>> shaderLoads, materialCreations, meshBuilds, textureLoads;
};

// What the capture module holds: the frame being recorded, the last one
// finished, and how often each resource was loaded or built.
struct State {
    std::vector<DrawRecord> currentFrame;
    std::vector<DrawRecord> lastFrame;
    std::vector<AccessibleRegion> currentRegions;
    std::vector<AccessibleRegion> lastRegions;
    Counters counters;
};

// Made at the first call, so code that runs during static initialisation in another source file
// can already count or record.
State& Current() {
    static State state;
    return state;
}

// Apart from the state: every draw asks for it, and a plain flag needs no
// check that the state was made.
bool captureEnabled = false;

Counters& AllCounters() { return Current().counters; }

int Count(const std::map<std::string, int, std::less<>>& counts, const std::string& key) {
    // Uses find instead of [], so asking about a key that was never counted gives 0 without adding
    // an entry.
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

}  // namespace

// Returns the first property with that name, or null. The pointer leads into this record's own
// list, so it lasts only while the record lives and the list is unchanged.
const CapturedProperty* DrawRecord::Property(const std::string& name) const {
    for (const CapturedProperty& property : properties)
        if (property.name == name) return &property;
    return nullptr;
}

// Changes the flag alone. What was recorded before stays in its lists, so the last finished frame
// can still be read after capture is turned off.
void Capture::SetEnabled(bool on) { captureEnabled = on; }

bool Capture::Enabled() { return captureEnabled; }

const std::vector<DrawRecord>& Capture::LastFrame() { return Current().lastFrame; }

const std::vector<DrawRecord>& Capture::CurrentFrame() { return Current().currentFrame; }

// Clears even while capture is off, so draws left from a frame during which it was turned off
// cannot leak into a later one.
void Capture::BeginFrame() {
    State& state = Current();
    state.currentFrame.clear();
    state.currentRegions.clear();
}

void Capture::EndFrame() {
    State& state = Current();
    // With capture off the last frame is kept: if frames 1 and 2 were captured and frame 3 ends
    // with it off, LastFrame still gives frame 2.
    if (!captureEnabled) return;
    // Swapping passes the records on without copying them. A reference obtained from LastFrame
    // stays valid but shows the new frame after this, and pointers to single records should not be
    // kept across it.
    state.lastFrame.swap(state.currentFrame);
    state.currentFrame.clear();
    state.lastRegions.swap(state.currentRegions);
    state.currentRegions.clear();
}

void Capture::Record(DrawRecord record) {
    State& state = Current();
    if (captureEnabled) state.currentFrame.push_back(std::move(record));
}

const std::vector<AccessibleRegion>& Capture::LastRegions() { return Current().lastRegions; }

// Takes a copy, because Accessibility::Publish moves the same region into its own list right after
// this call.
void Capture::RecordRegion(const AccessibleRegion& region) {
    State& state = Current();
    if (captureEnabled) state.currentRegions.push_back(region);
}

std::string Capture::ToJson(const std::vector<DrawRecord>& frame, const std::vector<AccessibleRegion>& regions) {
    // Starts as an array so that a frame with no draws and no regions gives [] and not null.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const DrawRecord& record : frame) out.push_back(Json(record));
    for (const AccessibleRegion& region : regions) out.push_back(Json(region));
    // Label texts are the app's bytes, not always UTF-8; a bad sequence becomes U+FFFD.
    return out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int Stats::ShaderLoads(const std::string& shaderPath) { return Count(AllCounters().shaderLoads, shaderPath); }
int Stats::MaterialCreations(const std::string& shaderPath) {
    return Count(AllCounters().materialCreations, shaderPath);
}
int Stats::MeshBuilds(const std::string& meshName) { return Count(AllCounters().meshBuilds, meshName); }
int Stats::TextureLoads(const std::string& texturePath) { return Count(AllCounters().textureLoads, texturePath); }
// A key's first use through [] inserts a 0, which the increment makes 1; the other three counters
// work the same way.
void Stats::CountShaderLoad(const std::string& shaderPath) { ++AllCounters().shaderLoads[shaderPath]; }
void Stats::CountMaterialCreation(const std::string& shaderPath) { ++AllCounters().materialCreations[shaderPath]; }
void Stats::CountMeshBuild(const std::string& meshName) { ++AllCounters().meshBuilds[meshName]; }
void Stats::CountTextureLoad(const std::string& texturePath) { ++AllCounters().textureLoads[texturePath]; }
// Assigning a fresh Counters empties all four maps at once and leaves the recorded frames alone.
void Stats::Reset() { AllCounters() = Counters(); }

}  // namespace Platform
