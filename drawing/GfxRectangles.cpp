// Rectangles and rectangles with rounded corners: outlines drawn by their
// shaders on unit meshes built once, fills sent as immediate-mode geometry in
// the general material.
#include <array>
#include <cmath>

#include "drawing/GFX.h"
#include "drawing/GfxShapes.h"

namespace Velko {

Platform::Material GFX::RectangleMaterial;
Platform::Material GFX::RectangleArcMaterial;

Mesh GFX::RectangleMesh;
Mesh GFX::RectangleArcMesh;

namespace {
using Platform::Vec2;
namespace Immediate = Platform::Immediate;

constexpr const char* kRectangleShaderPath = "Gfx/Shader/RectangleShader";
constexpr const char* kRectangleArcShaderPath = "Gfx/Shader/RectangleArcShader";

// The unit square's corners in loop order.
constexpr std::array<Vec2, 4> kUnitSquare{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

// A rounded corner's fan: sixteen triangles over a quarter turn.
constexpr size_t kFanTriangles = 16;
constexpr float kQuarterTurn = 1.5707964f;  // pi / 2 in single precision
constexpr float kFanStep = 0.0625f;         // one sixteenth of the quarter turn

struct FanCorner {
    float centreX, centreY;
    float signX, signY;  // which way the quarter circle bulges
};

// The fan's unit offsets, (sin, cos) of (i x pi/2) / 16 from the corner's
// vertical direction, found once: a rounded fill then computes no sine.
struct FanOffsets {
    std::array<float, kFanTriangles + 1> sine, cosine;
};

const FanOffsets& UnitFan() {
    static const FanOffsets offsets = [] {
        FanOffsets unit;
        for (size_t i = 0; i <= kFanTriangles; ++i) {
            const float angle = (static_cast<float>(i) * kQuarterTurn) * kFanStep;
            unit.sine[i] = std::sin(angle);
            unit.cosine[i] = std::cos(angle);
        }
        return unit;
    }();
    return offsets;
}

// Point `i` of a corner's fan, from the fan's offsets scaled by the radius.
void PlaceFanPoint(Vec3& point, const FanCorner& corner, const FanOffsets& fan, size_t i) {
    GfxShapes::PlaceFillVertex(point, corner.centreX + corner.signX * fan.sine[i],
                               corner.centreY + corner.signY * fan.cosine[i]);
}

// A quad's corners in loop order.
std::array<Vec3, 4> Quad(float x0, float y0, float x1, float y1) {
    return {{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}};
}

// The rounded outline's rings: ring 0 with no normal, the others with their
// signed spread in the normal's z. Every endpoint names its corner in (u, v).
void DescribeRoundedOutlineVertex(const GfxShapes::OutlineLoop& loop, int, const Vec3& direction, Vec3& normal,
                                  Vec2& uv) {
    normal = loop.offsetAlongNormal ? Vec3{direction.x, direction.y, loop.spread} : Vec3{};
    uv = {direction.x > 0 ? 1.0f : 0.0f, direction.y > 0 ? 1.0f : 0.0f};
}
}  // namespace

void GFX::DrawRectangle(const RectF& rectangle, const ColorF& color) {
    const GfxShapes::PropertyIds& ids = GfxShapes::Ids();
    const GfxShapes::ScreenMeasures screen = GfxShapes::MeasureScreen();
    Platform::Material& material = GfxShapes::MaterialFor(RectangleMaterial, kRectangleShaderPath);
    material.SetFloat(ids.x, rectangle.x);
    material.SetFloat(ids.y, rectangle.y);
    material.SetFloat(ids.width, rectangle.width);
    material.SetFloat(ids.height, rectangle.height);
    material.SetColor(ids.color, color);
    material.SetFloat(ids.aliasDistance, screen.aliasDistance);
    material.SetFloat(ids.aspect, screen.aspect);
    GfxShapes::DrawUnitMesh(material, RectangleMesh, &GFX::CreateRectangleMesh);
}

void GFX::DrawRectangleFill(const RectF& rectangle, const ColorF& color) {
    GfxShapes::ActivateFillMaterial(Material);
    const std::array<Vec3, 4> quad =
        Quad(rectangle.x, rectangle.y, rectangle.x + rectangle.width, rectangle.y + rectangle.height);
    GfxShapes::BeginFillGeometry(Immediate::Primitive::Quads, color);
    Immediate::Vertices(quad.data(), static_cast<int>(quad.size()));
    GfxShapes::EndFillGeometry();
    // The quad's edge is hard; the outline drawn over it softens the border.
    DrawRectangle(rectangle, color);
}

void GFX::DrawRectangleArc(const RectF& rectangle, const ColorF& color, float arc) {
    const GfxShapes::PropertyIds& ids = GfxShapes::Ids();
    const GfxShapes::ScreenMeasures screen = GfxShapes::MeasureScreen();
    Platform::Material& material = GfxShapes::MaterialFor(RectangleArcMaterial, kRectangleArcShaderPath);
    material.SetFloat(ids.x, rectangle.x);
    material.SetFloat(ids.y, rectangle.y);
    // The sides of the inner rectangle that the four corner centres span.
    material.SetFloat(ids.width, rectangle.width - (arc + arc));
    material.SetFloat(ids.height, rectangle.height - (arc + arc));
    material.SetFloat(ids.arc, arc);
    material.SetColor(ids.color, color);
    material.SetFloat(ids.aliasDistance, screen.aliasDistance);
    material.SetFloat(ids.aspect, screen.aspect);
    GfxShapes::DrawUnitMesh(material, RectangleArcMesh, &GFX::CreateRectangleArcMesh);
}

void GFX::DrawRectangleArcFill(const RectF& rectangle, const ColorF& color, float arc) {
    const float x = rectangle.x, y = rectangle.y, w = rectangle.width, h = rectangle.height, a = arc;
    const float left = x + a, right = (x + w) - a, bottom = y + a, top = (y + h) - a;
    GfxShapes::ActivateFillMaterial(Material);

    // The middle band over the full width, then the bands below and above it
    // between the corner centres.
    const std::array<std::array<Vec3, 4>, 3> bands{Quad(x, bottom, x + w, top), Quad(left, y, right, bottom),
                                                   Quad(left, y + h, right, top)};
    GfxShapes::BeginFillGeometry(Immediate::Primitive::Quads, color);
    Immediate::Vertices(bands[0].data(), static_cast<int>(bands.size() * bands[0].size()));
    GfxShapes::EndFillGeometry();

    // The fan's points, the same for every corner but for their signs.
    const FanOffsets& unit = UnitFan();
    FanOffsets fan;
    for (size_t i = 0; i <= kFanTriangles; ++i) {
        fan.sine[i] = unit.sine[i] * a;
        fan.cosine[i] = unit.cosine[i] * a;
    }
    const FanCorner corners[] = {{left, bottom, -1, -1},
                                 {right, bottom, 1, -1},
                                 {left, top, -1, 1},
                                 {right, top, 1, 1}};
    // Written where the immediate mode keeps them.
    GfxShapes::BeginFillGeometry(Immediate::Primitive::Triangles, color);
    Vec3* out = Immediate::AddVertices(static_cast<int>(std::size(corners) * kFanTriangles * 3));
    for (const FanCorner& corner : corners) {
        for (size_t i = 0; i < kFanTriangles; ++i, out += 3) {
            GfxShapes::PlaceFillVertex(out[0], corner.centreX, corner.centreY);
            PlaceFanPoint(out[1], corner, fan, i);
            PlaceFanPoint(out[2], corner, fan, i + 1);
        }
    }
    GfxShapes::EndFillGeometry();
}

Mesh GFX::CreateRectangleMesh() {
    // Layer a holds the square at depth a / 16 and at depth -a / 16.
    constexpr int kSquaresPerLayer = 2;
    constexpr size_t kVertexCount = static_cast<size_t>(GfxShapes::kSpreadLayers) * kSquaresPerLayer * 4;
    std::vector<Vec3> positions;
    std::vector<int> indices;
    positions.reserve(kVertexCount);
    indices.reserve(kVertexCount * 2);
    for (int layer = 0; layer < GfxShapes::kSpreadLayers; ++layer) {
        for (const float step : {GfxShapes::kSpreadStep, -GfxShapes::kSpreadStep}) {
            const float depth = static_cast<float>(layer) * step;
            const int first = static_cast<int>(positions.size());
            for (size_t corner = 0; corner < kUnitSquare.size(); ++corner) {
                positions.push_back({kUnitSquare[corner].x, kUnitSquare[corner].y, depth});
                const int from = first + static_cast<int>(corner);
                indices.insert(indices.end(), {from, first + static_cast<int>((corner + 1) % kUnitSquare.size())});
            }
        }
    }
    Mesh mesh = Mesh::Create("RectangleMesh");
    mesh.SetVertices(std::move(positions));
    mesh.SetIndices(std::move(indices), Platform::MeshTopology::Lines);
    return mesh;
}

Mesh GFX::CreateRectangleArcMesh() {
    return GfxShapes::CreateLayeredCircleMesh("RectangleArcMesh", &DescribeRoundedOutlineVertex);
}

}  // namespace Velko
