// The shape gallery: one function per group of shapes, painted in turn by
// OnGUI, each placed by the named constants at the top.
#include "screens/GALLERY.h"

#include <cmath>
#include <vector>

#include "drawing/GFX.h"
#include "platform/core/Angles.h"
#include "platform/core/Gui.h"
#include "platform/core/Screen.h"

namespace Calculator {

namespace {
using Platform::ColorF;
using Platform::Mat4;
using Platform::Vec3;
using Velko::GFX;

using Platform::kTurnFloat;

// Top: a sun with its rings. Middle: three translucent discs overlapping.
// Bottom: a turning star in a ring of fading dots.
constexpr Vec3 kSunCentre{0, 0.62f, 0};
constexpr Vec3 kTrioCentre{0, 0.0f, 0};
constexpr Vec3 kStarCentre{0, -0.63f, 0};

// Right of the sun: rounded rectangles from slight corners to a pill, filled,
// outlined, and both. Left of the star: a card (a rounded fill with its
// outline) holding filled rectangles. Right of the star: outlined rectangles.
constexpr float kColumnInnerX = 0.36f;
constexpr float kColumnWidth = 0.18f;
constexpr float kBadgeHeight = 0.12f;
constexpr float kBadgeRowsY[] = {0.82f, 0.62f, 0.42f};
constexpr float kBadgeArcs[] = {0.012f, 0.035f, 0.06f};
constexpr float kBoxRowsY[] = {-0.43f, -0.63f, -0.83f};
constexpr float kCardTop = -0.33f, kCardBottom = -0.95f;
constexpr float kCardArc = 0.04f;
// The filled rectangles on the card, narrower than it by twice this.
constexpr float kCardPadding = 0.025f;

constexpr int kStarPoints = 5;
constexpr float kStarInnerRadius = 0.42f;
constexpr int kSpinnerDots = 12;
// Turns per second of the star and of the dot ring.
constexpr float kStarSpeed = 0.05f;
constexpr float kSpinnerSpeed = 0.25f;
constexpr float kRotatorSpeed = 0.04f;

Platform::Mesh CreateStarMesh() {
    const ColorF centreColour{1, 1, 0.85f, 1}, tipColour{1, 0.55f, 0.1f, 1}, notchColour{0.95f, 0.3f, 0.15f, 1};
    std::vector<Vec3> positions{Vec3{}};
    std::vector<ColorF> colours{centreColour};
    std::vector<int> indices;
    const std::vector<Platform::Vec2> rim = StarRim(kStarPoints, 1, kStarInnerRadius);
    const int rimCount = static_cast<int>(rim.size());
    for (int i = 0; i < rimCount; ++i) {
        positions.push_back({rim[i].x, rim[i].y, 0});
        colours.push_back(i % 2 == 0 ? tipColour : notchColour);
        indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % rimCount});
    }
    Platform::Mesh mesh = Platform::Mesh::Create("GalleryStarMesh");
    mesh.SetVertices(std::move(positions));
    mesh.SetColors(std::move(colours));
    mesh.SetIndices(std::move(indices), Platform::MeshTopology::Triangles);
    return mesh;
}

Vec3 Offset(const Vec3& centre, float angle, float radius) {
    return {centre.x + radius * std::sin(angle), centre.y + radius * std::cos(angle), centre.z};
}

void DrawSun() {
    GFX::DrawCircleFill(kSunCentre, {1, 0.62f, 0.16f, 1}, 0.17f);
    GFX::DrawCircleBar(kSunCentre, {1, 0.45f, 0.2f, 0.85f}, 0.2f, 0.225f);
    GFX::DrawCircleBar(kSunCentre, {1, 0.35f, 0.3f, 0.5f}, 0.255f, 0.267f);
    GFX::DrawCircle(kSunCentre, {1, 0.8f, 0.6f, 0.35f}, 0.3f);
}

void DrawTrio() {
    const ColorF colours[] = {{0.95f, 0.2f, 0.35f, 0.65f}, {0.2f, 0.85f, 0.5f, 0.65f}, {0.25f, 0.5f, 1, 0.65f}};
    for (int i = 0; i < 3; ++i) {
        const float angle = static_cast<float>(i) * kTurnFloat / 3.0f;
        GFX::DrawCircleFill(Offset(kTrioCentre, angle, 0.085f), colours[i], 0.13f);
    }
    GFX::DrawCircle(kTrioCentre, {1, 1, 1, 0.9f}, 0.26f);
}

// A side column's rectangle of the given height centred on `centreY`.
Platform::RectF ColumnSlot(bool right, float centreY, float height) {
    const float x = right ? kColumnInnerX : -kColumnInnerX - kColumnWidth;
    return {x, centreY - height / 2, kColumnWidth, height};
}

void DrawRectangles() {
    const ColorF badgeFill{0.95f, 0.35f, 0.4f, 1}, badgeOutline{1, 0.7f, 0.72f, 1};
    GFX::DrawRectangleArcFill(ColumnSlot(true, kBadgeRowsY[0], kBadgeHeight), badgeFill, kBadgeArcs[0]);
    GFX::DrawRectangleArc(ColumnSlot(true, kBadgeRowsY[1], kBadgeHeight), badgeOutline, kBadgeArcs[1]);
    GFX::DrawRectangleArcFill(ColumnSlot(true, kBadgeRowsY[2], kBadgeHeight), badgeFill, kBadgeArcs[2]);
    GFX::DrawRectangleArc(ColumnSlot(true, kBadgeRowsY[2], kBadgeHeight), badgeOutline, kBadgeArcs[2]);

    const Platform::RectF card = ColumnSlot(false, (kCardTop + kCardBottom) / 2, kCardTop - kCardBottom);
    GFX::DrawRectangleArcFill(card, {0.12f, 0.14f, 0.22f, 1}, kCardArc);
    GFX::DrawRectangleArc(card, {0.42f, 0.48f, 0.68f, 1}, kCardArc);

    const ColorF boxes[] = {{0.2f, 0.75f, 0.7f, 1}, {0.3f, 0.6f, 1, 0.6f}, {0.95f, 0.85f, 0.3f, 0.8f}};
    const float boxHeights[] = {0.14f, 0.1f, 0.06f};
    for (int row = 0; row < 3; ++row) {
        const Platform::RectF box = ColumnSlot(false, kBoxRowsY[row], boxHeights[row]);
        GFX::DrawRectangleFill({box.x + kCardPadding, box.y, box.width - 2 * kCardPadding, box.height}, boxes[row]);
        GFX::DrawRectangle(ColumnSlot(true, kBoxRowsY[row], boxHeights[row]), boxes[row]);
    }
}

void DrawStar(const Platform::Mesh& star, float seconds) {
    const Mat4 placement = Mat4::Translation(kStarCentre.x, kStarCentre.y, kStarCentre.z) *
                           Mat4::RotationZ(-kTurnFloat * kStarSpeed * seconds) * Mat4::Scale(0.17f, 0.17f, 1);
    GFX::DrawCircleFill(kStarCentre, {0.16f, 0.18f, 0.3f, 1}, 0.21f);
    GFX::DrawMesh(star, {1, 1, 1, 1}, placement);
    const float spin = kTurnFloat * kSpinnerSpeed * seconds;
    for (int i = 0; i < kSpinnerDots; ++i) {
        const float fraction = static_cast<float>(i) / kSpinnerDots;
        GFX::DrawCircleFill(Offset(kStarCentre, spin + fraction * kTurnFloat, 0.27f), {0.55f, 0.8f, 1, 1 - fraction},
                            0.022f);
    }
}

// Left of the sun: three strokes, hard, as soft as every edge, and blurred.
void DrawStrokes() {
    const ColorF stroke{0.85f, 0.9f, 1, 1};
    const float blurs[] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        const float x = -0.52f + 0.07f * static_cast<float>(i);
        GFX::DrawLine({x, 0.42f, 0}, {x + 0.1f, 0.9f, 0}, stroke, blurs[i]);
    }
}

// Beside the discs: a gauge (slices of a ring, filled part and outline) on the
// left and a pie of three outlined slices on the right.
void DrawSlices() {
    constexpr Vec3 kGaugeCentre{-0.42f, 0.05f, 0}, kPieCentre{0.42f, 0.05f, 0};
    const ColorF track{0.3f, 0.35f, 0.5f, 1}, level{0.3f, 0.85f, 0.75f, 0.85f}, rim{0.85f, 0.95f, 1, 1};
    GFX::DrawCircleSliceFill(kGaugeCentre, track, -0.375f, 0.375f, 0.085f, 0.125f);
    GFX::DrawCircleSliceFill(kGaugeCentre, level, -0.375f, 0.1f, 0.085f, 0.125f);
    GFX::DrawCircleSlice(kGaugeCentre, rim, -0.375f, 0.375f, 0.085f, 0.125f);
    const float cuts[] = {0, 0.45f, 0.7f, 1};
    const ColorF pieces[] = {{0.95f, 0.4f, 0.3f, 1}, {1, 0.8f, 0.3f, 1}, {0.45f, 0.6f, 1, 0.8f}};
    for (int i = 0; i < 3; ++i) {
        GFX::DrawCircleSliceFill(kPieCentre, pieces[i], cuts[i], cuts[i + 1], 0, 0.125f);
        GFX::DrawCircleSlice(kPieCentre, kGalleryBackground, cuts[i], cuts[i + 1], 0, 0.125f);
    }
}

// Around the star: a rotator turning the other way.
void DrawRotator(float seconds) {
    const Mat4 turn = Mat4::Translation(kStarCentre.x, kStarCentre.y, 0) *
                      Mat4::RotationZ(kTurnFloat * kRotatorSpeed * seconds) *
                      Mat4::Translation(-kStarCentre.x, -kStarCentre.y, 0);
    GFX::DrawRotator(kStarCentre, {0.55f, 0.8f, 1, 0.9f}, 0.31f, 0.345f, turn);
}
}  // namespace

void GALLERY::OnGUI() {
    if (Platform::Gui::CurrentEvent().type != Platform::EventType::Repaint) return;
    if (!StarMesh) StarMesh = CreateStarMesh();
    const float seconds = static_cast<float>(Platform::Time::SinceStart());
    GFX::ClearScreen(kGalleryBackground);
    DrawRectangles();
    DrawSun();
    DrawTrio();
    DrawStar(StarMesh, seconds);
    DrawStrokes();
    DrawSlices();
    DrawRotator(seconds);
}

std::vector<Platform::Vec2> StarRim(int points, float tipRadius, float notchRadius) {
    std::vector<Platform::Vec2> rim;
    const int rimCount = 2 * points;
    for (int i = 0; i < rimCount; ++i) {
        const float radius = i % 2 == 0 ? tipRadius : notchRadius;
        const float angle = static_cast<float>(i) * kTurnFloat / static_cast<float>(rimCount);
        rim.push_back({radius * std::sin(angle), radius * std::cos(angle)});
    }
    return rim;
}

void RegisterGalleryScreen() { Platform::ScreenTypes::Register<GALLERY>("GALLERY", {}); }

}  // namespace Calculator
