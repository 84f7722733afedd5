// The drawing core: slots, the shared steps of the shape draw sequence,
// clearing, caller meshes and the texture builders.
#include "drawing/GFX.h"

#include <algorithm>
#include <array>

#include "drawing/GfxShapes.h"
#include "platform/core/Screen.h"

namespace Velko {

// Inside GFX's members the plain name Material means this slot, so the type has to be written
// Platform::Material there.
Platform::Material GFX::Material;
Platform::Material GFX::ClearMaterial;
Platform::Material GFX::CircleMaterial;
Platform::Material GFX::CircleBarMaterial;
Platform::Material GFX::CircleFillMaterial;
Platform::Material GFX::PolygonMaterial;

// Unit meshes hold no caller's size or position: those travel as material properties, so one mesh
// serves all circles of its kind.
Mesh GFX::CircleMesh;
Mesh GFX::CircleBarMesh;
Mesh GFX::CircleFillMesh;

namespace {
constexpr const char* kClearShaderPath = "Gfx/Shader/ClearShader";
constexpr const char* kPolygonShaderPath = "Gfx/Shader/PolygonShader";

const Mat4 kIdentity = Mat4::Identity();
// The normalised frame's corners, which the clear shader takes as they are.
const std::array<Vec3, 4> kClearQuad{{{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}}};

// A `size` x 1 texture starts opaque white; the colours replace its texels in
// order, and those beyond `size` are dropped.
template <class Colors>
Texture CreateTextureFromColors(const Colors& colors, int size) {
    Texture texture = Texture::Create(size, 1, Platform::TextureFormat::ARGB32);
    // The copy into a vector lets one template serve both the list and the vector overload, as
    // SetPixels is given contiguous colours.
    texture.SetPixels(std::vector<ColorF>(colors.begin(), colors.end()));
    texture.Apply();
    return texture;
}
}  // namespace

namespace GfxShapes {

// A function-local static, so the ids are made on the first draw and not during static
// initialisation, then shared by all shapes.
const PropertyIds& Ids() {
    static const PropertyIds ids;
    return ids;
}

ScreenMeasures MeasureScreen(float blur) {
    const int width = Platform::Screen::Width(), height = Platform::Screen::Height();
    // The soft edge is measured against the shorter side: at 1080 x 1920 and blur 1 it is 3 /
    // 1080, about 0.0028, and the aspect is 1920 / 1080, about 1.78. Blur 0 gives no soft edge.
    // The casts matter, since an integer division would make a landscape aspect 0.
    return {(blur / static_cast<float>(std::min(width, height))) * 3.0f,
            static_cast<float>(height) / static_cast<float>(width)};
}

Platform::Vec4 AsVector(const Vec3& position) { return {position.x, position.y, position.z, 0}; }

void SetRingProperties(Platform::Material& material, float sizeStart, float sizeEnd, const ColorF& color,
                       const Vec3& position) {
    const PropertyIds& ids = Ids();
    const ScreenMeasures screen = MeasureScreen();
    material.SetFloat(ids.sizeStart, sizeStart);
    material.SetFloat(ids.sizeEnd, sizeEnd);
    material.SetColor(ids.color, color);
    material.SetVector(ids.position, AsVector(position));
    material.SetFloat(ids.aliasDistance, screen.aliasDistance);
    material.SetFloat(ids.aspect, screen.aspect);
}

// Returns the cached material itself, not a copy, so properties persist from one draw to the next.
// A caller must set each property that may differ from the last draw. The path is looked up just
// when the slot tests false.
Platform::Material& MaterialFor(Platform::Material& slot, const char* shaderPath) {
    if (!slot) slot = Platform::Material(Platform::Shader::Find(shaderPath));
    return slot;
}

// Properties must be set before this call, as it activates the pass and draws at once. The builder
// runs when the slot is empty or its mesh was destroyed.
void DrawUnitMesh(Platform::Material& material, Mesh& slot, Mesh (*build)()) {
    material.SetPass(0);
    if (!slot) slot = build();
    Platform::Graphics::DrawMeshNow(slot, kIdentity);
}

}  // namespace GfxShapes

void GFX::ClearScreen(const ColorF& color) {
    namespace Immediate = Platform::Immediate;
    Platform::Material& material = GfxShapes::MaterialFor(ClearMaterial, kClearShaderPath);
    // The quad's corners already span the normalised frame, so the matrix must leave them where
    // they are.
    material.SetMatrix(GfxShapes::Ids().matrix, kIdentity);
    material.SetColor(GfxShapes::Ids().color, color);
    material.SetPass(0);
    // LoadOrtho replaces the current matrix; the push and pop around it give the caller's matrix
    // back.
    Immediate::PushMatrix();
    Immediate::LoadOrtho();
    Immediate::Begin(Immediate::Primitive::Quads);
    Immediate::Vertices(kClearQuad.data(), static_cast<int>(kClearQuad.size()));
    Immediate::End();
    Immediate::PopMatrix();
}

void GFX::ClearScreen(const RenderTexture& renderTexture, const ColorF& color) {
    // Remembered before the switch, so a clear in the middle of drawing to another target does not
    // redirect the draws after it.
    const RenderTexture previous = RenderTexture::Active();
    RenderTexture::SetActive(renderTexture);
    ClearScreen(color);
    RenderTexture::SetActive(previous);
}

void GFX::DrawMesh(const Mesh& mesh, const ColorF& color, const Mat4& matrix) {
    Platform::Material& material = GfxShapes::MaterialFor(PolygonMaterial, kPolygonShaderPath);
    material.SetFloat(GfxShapes::Ids().aspect, GfxShapes::MeasureScreen().aspect);
    material.SetColor(GfxShapes::Ids().color, color);
    // The caller's matrix goes to the shader alone. The mesh is then drawn with the identity,
    // which keeps the transform from being applied twice.
    material.SetMatrix(GfxShapes::Ids().rotationMatrix, matrix);
    material.SetPass(0);
    Platform::Graphics::DrawMeshNow(mesh, kIdentity);
}

Texture GFX::CreateTextureFromArray(const std::vector<ColorF>& array, int size) {
    return CreateTextureFromColors(array, size);
}

Texture GFX::CreateTextureFromList(const std::list<ColorF>& list, int size) {
    return CreateTextureFromColors(list, size);
}

}  // namespace Velko
