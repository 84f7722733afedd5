// The circle shapes' level of detail on GFX's own meshes: the renderer acts
// on the layout each builder declares, so a small circle sends the GL far
// fewer indices than a large one, and a plain mesh is always sent whole.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "drawing/GFX.h"
#include "platform/core/Capture.h"
#include "support/TestSupport.h"

namespace Velko {
namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kPixel = 2.0f / kHeight;
const Platform::ColorF kColour{0.9f, 0.3f, 0.2f, 1};

// The mesh draws one shape call records.
std::vector<Platform::DrawRecord> MeshDraws(const std::function<void()>& draw) {
    Platform::Session& session = TestSupport::HeadlessSession(kWidth, kHeight);
    Platform::Capture::SetEnabled(true);
    session.RenderFrame(draw);
    Platform::Capture::SetEnabled(false);
    std::vector<Platform::DrawRecord> meshes;
    for (const Platform::DrawRecord& record : Platform::Capture::LastFrame())
        if (record.kind == Platform::DrawKind::Mesh) meshes.push_back(record);
    return meshes;
}

int IndicesOf(const std::vector<Platform::DrawRecord>& draws, const char* mesh) {
    int indices = 0;
    for (const Platform::DrawRecord& draw : draws)
        if (draw.meshName == mesh) indices += draw.indicesDrawn;
    return indices;
}

TEST(GfxDetail, ASmallCircleSendsFewerIndicesThanALargeOneAndAPlainMeshIsSentWhole) {
    const struct {
        const char* mesh;
        std::function<void(float radius)> draw;
        bool detailed;
    } shapes[] = {
        {"CircleMesh",
         [](float r) {
             GFX::DrawCircle({0, 0, 0}, kColour, r);
         },
         true},
        {"CircleFillMesh",
         [](float r) {
             GFX::DrawCircleFill({0, 0, 0}, kColour, r);
         },
         true},
        {"CircleBarMesh",
         [](float r) {
             GFX::DrawCircleBar({0, 0, 0}, kColour, 0.8f * r, r);
         },
         false},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.mesh);
        const int large = IndicesOf(MeshDraws([&] { shape.draw(400 * kPixel); }), shape.mesh);
        const int small = IndicesOf(MeshDraws([&] { shape.draw(20 * kPixel); }), shape.mesh);
        ASSERT_GT(small, 0) << "the small one is drawn";
        if (shape.detailed) {
            EXPECT_LT(small * 3, large) << "large " << large << ", small " << small;
        } else {
            EXPECT_EQ(small, large);
        }
    }
}

}  // namespace
}  // namespace Velko
