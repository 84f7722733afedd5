// Mesh and immediate draws with shaders from files, material properties,
// render targets, failures that must not crash, the submission switch and
// the loss of the GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "RenderFixtures.h"
#include "platform/core/Capture.h"
#include "platform/core/Graphics.h"
#include "platform/core/Gui.h"
#include "platform/core/Material.h"
#include "platform/core/Mesh.h"
#include "platform/render/Renderer.h"

using namespace Platform;
using namespace RenderTest;
using TestSupport::Rgba;

namespace {

const Rgba kGreen{0, 255, 0, 255};
// 1080 x 1920 = 2073600, the count that a frame of a single colour must reach.
const long kScreenPixels = long(RenderTest::kScreenWidth) * RenderTest::kScreenHeight;

// The unit square from (-1, -1) to (1, 1) in the given topology.
Mesh Square(MeshTopology topology) {
    // The corners run counter-clockwise from the bottom left. As triangles, the square is split
    // along the diagonal from (-1, -1) to (1, 1), which both halves share, so the two topologies
    // must cover the same pixels.
    Mesh mesh = Mesh::Create("TestSquare");
    mesh.SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    if (topology == MeshTopology::Quads)
        mesh.SetIndices({0, 1, 2, 3}, topology);
    else
        mesh.SetIndices({0, 1, 2, 0, 2, 3}, topology);
    return mesh;
}

// A quarter of the clip space, right of the centre: x 0.25..0.75, y -0.25..0.25.
const Mat4 kRightQuarter = Mat4::Translation(0.5f, 0, 0) * Mat4::Scale(0.25f, 0.25f, 1);
// Its pixels: columns 675..944, rows 720..1199.
constexpr int kLeft = 675, kRight = 945, kTop = 720, kBottom = 1200;

class RenderDraw : public ::testing::Test {
protected:
    // gtest constructs the fixture, and with it the fixtures member, before it calls SetUp. The
    // root is therefore in place when the screen is asked for, and it stays until the test has
    // ended.
    void SetUp() override { RenderTest::Screen(); }
    RenderTest::FixtureRoot fixtures;
};

// DrawMeshNow takes no material: it draws with the one whose SetPass came last, so the pass must
// come first. Properties have to be set on the material before this call. The result of SetPass is
// not looked at, which lets tests draw with something that cannot be drawn.
void DrawSolid(Material& material, const Mesh& mesh, const Mat4& model) {
    material.SetPass(0);
    Graphics::DrawMeshNow(mesh, model);
}

}  // namespace

TEST_F(RenderDraw, AMeshDrawsWhereItsModelMatrixPutsItInEitherTopology) {
    Material material(Shader::Find("Test/Shader/SolidShader"));
    material.SetColor("Color", {0, 1, 0, 1});
    for (MeshTopology topology : {MeshTopology::Quads, MeshTopology::Triangles}) {
        SCOPED_TRACE(topology == MeshTopology::Quads ? "quads" : "triangles");
        const Mesh square = Square(topology);
        const auto frame = Paint([&] { DrawSolid(material, square, kRightQuarter); });
        // The ink box includes its last column and row, while kRight and kBottom are the first
        // ones past the square, hence the - 1 below.
        const auto ink = FindInk(frame, kBlack);
        EXPECT_EQ(ink.left, kLeft);
        EXPECT_EQ(ink.right, kRight - 1);
        EXPECT_EQ(ink.top, kTop);
        EXPECT_EQ(ink.bottom, kBottom - 1);
        // Exactly 270 x 480 = 129600 pixels, so a seam along the triangles' diagonal or a ragged
        // edge would show.
        EXPECT_EQ(TestSupport::CountNear(frame.pixels, kGreen, kTolerance), long(kRight - kLeft) * (kBottom - kTop));
    }
}

// The screen's depth is cleared only before a draw tests it: a frame must
// never see the depth of the frame before, whatever it drew first.
TEST_F(RenderDraw, EachFrameTestsDepthAgainstAFreshClearWhateverItDrawsFirst) {
    Material depth(Shader::Find("Test/Shader/DepthShader"));
    Material flat(Shader::Find("Test/Shader/SolidShader"));
    const Mesh square = Square(MeshTopology::Triangles);
    // The quarter's scale leaves z at 1 and the translation is applied after it, so a square lies
    // at exactly z in clip space. A smaller z is nearer.
    const auto at = [](float z) { return Mat4::Translation(0, 0, z) * kRightQuarter; };
    const auto drawDepth = [&](ColorF color, float z) {
        depth.SetColor("Color", color);
        DrawSolid(depth, square, at(z));
    };
    // A near square first, so that a stale depth would hide the far ones.
    Paint([&] { drawDepth({0, 0, 1, 1}, -0.9f); });
    const struct {
        const char* name;
        std::function<void()> before;
    } cases[] = {
        {"a depth draw first", [] {}},
        {"a flat draw first",
         [&] {
             // White at columns 135 to 404, clear of the right quarter. It neither covers the
             // squares under test nor adds to the green count.
             flat.SetColor("Color", {1, 1, 1, 1});
             DrawSolid(flat, square, Mat4::Translation(-0.5f, 0, 0) * Mat4::Scale(0.25f, 0.25f, 1));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frame = Paint([&] {
            c.before();
            drawDepth({1, 0, 0, 1}, 0.5f);   // far: passes the fresh clear
            drawDepth({0, 1, 0, 1}, 0.0f);   // nearer: passes the red
            drawDepth({1, 0, 1, 1}, 0.25f);  // behind the green: fails
        });
        EXPECT_TRUE(TestSupport::Near(frame.At(800, 900), kGreen, kTolerance));
        // The full count shows that neither the red below nor the magenta behind took a pixel from
        // the green.
        EXPECT_EQ(TestSupport::CountNear(frame.pixels, kGreen, kTolerance), long(kRight - kLeft) * (kBottom - kTop));
    }
}

TEST_F(RenderDraw, MissingChannelsDefaultToWhiteAndGivenColoursAreUsed) {
    Material material(Shader::Find("Test/Shader/SolidShader"));
    material.SetColor("Color", {1, 1, 1, 1});
    Mesh square = Square(MeshTopology::Quads);
    // The square has positions and indices but no colours, so white here means that the vertex
    // colour defaulted to white as well.
    const auto white = Paint([&] { DrawSolid(material, square, kRightQuarter); });
    EXPECT_TRUE(TestSupport::Near(white.At(800, 900), {255, 255, 255, 255}, kTolerance));

    // One colour per vertex, set after the mesh has been drawn. The second frame is red only if
    // the new channel replaces what the first draw used.
    square.SetColors(std::vector<ColorF>(4, ColorF{1, 0, 0, 1}));
    const auto red = Paint([&] { DrawSolid(material, square, kRightQuarter); });
    EXPECT_TRUE(TestSupport::Near(red.At(800, 900), {255, 0, 0, 255}, kTolerance)) << "a change is uploaded again";
}

TEST_F(RenderDraw, EveryPropertyKindAndTheTargetSizeReachTheirUniforms) {
    Material material(Shader::Find("Test/Shader/UniformsShader"));
    Texture picture = Texture::Create(2, 2);
    // Red and blue are zero in the texels, so 0.6 in the result can come from the green channel
    // alone.
    picture.SetPixels(std::vector<ColorF>(4, ColorF{0, 0.6f, 0, 1}));
    picture.Apply();
    material.SetFloat("Amount", 0.2f);
    material.SetVector("Offset", {0, 0.4f, 0, 0});
    // A translation has its 1 at column 3, row 0, and a transposed matrix would have 0 there. The
    // expected blue of 0.6 * 1 therefore also proves the order in which the matrix is sent.
    material.SetMatrix("Transform", Mat4::Translation(1, 0, 0));
    material.SetTexture("Picture", picture);
    const Mesh square = Square(MeshTopology::Quads);
    const auto frame = Paint([&] { DrawSolid(material, square, Mat4::Identity()); });
    // Amount, Offset.y, the texel's green times Transform[3][0], ScreenSize.x / 2160.
    EXPECT_TRUE(TestSupport::Near(frame.At(540, 960), Bytes({0.2f, 0.4f, 0.6f, 0.5f}), kTolerance));
}

TEST_F(RenderDraw, APropertyAMaterialGainsAfterItsFirstDrawsReachesTheNextOnes) {
    // Amount is set last to a value no earlier draw of the shader left in its uniforms.
    const Mesh square = Square(MeshTopology::Quads);
    for (const bool batching : {true, false}) {
        SCOPED_TRACE(batching ? "draws joined" : "each draw alone");
        // The switch outlives the material and the frame, so the line after the loop turns
        // batching on again for later tests.
        Render::SetBatching(batching);
        Material material(Shader::Find("Test/Shader/UniformsShader"));
        // Amount is deliberately not set yet: the first frame has to run with a material that
        // knows Offset alone.
        material.SetVector("Offset", {0, 0.4f, 0, 0});
        const auto first = Paint([&] { DrawSolid(material, square, Mat4::Identity()); });
        EXPECT_NEAR(first.At(540, 960).g, Bytes({0, 0.4f, 0, 1}).g, kTolerance);
        // Uniforms keep their values in the shader program between draws. With 0.7 in both rounds,
        // the second could pass on what the first left behind, so it uses 0.9.
        const float amount = batching ? 0.7f : 0.9f;
        material.SetFloat("Amount", amount);
        // Offset changes along with it, so the frame must show both the property that was just
        // added and the new value of an old one.
        material.SetVector("Offset", {0, 0.8f, 0, 0});
        const auto second = Paint([&] { DrawSolid(material, square, Mat4::Identity()); });
        EXPECT_NEAR(second.At(540, 960).r, Bytes({amount, 0, 0, 1}).r, kTolerance);
        EXPECT_NEAR(second.At(540, 960).g, Bytes({0, 0.8f, 0, 1}).g, kTolerance);
    }
    Render::SetBatching(true);
}

TEST_F(RenderDraw, VectorsFillShorterUniformsAndAPropertyOfTheWrongKindIsReportedOnceAndNotSent) {
    RenderTest::LogRecorder log;
    Material material(Shader::Find("Test/Shader/TypesShader"));
    material.SetVector("Tint3", {0.2f, 0.4f, 0.6f, 1});
    material.SetFloat("Wrong", 1.0f);  // the shader declares a vec4
    const Mesh square = Square(MeshTopology::Quads);
    // Two identical draws, so that the single error expected below proves the report is not
    // repeated for each draw.
    const auto frame = Paint([&] {
        DrawSolid(material, square, Mat4::Identity());
        DrawSolid(material, square, Mat4::Identity());
    });
    // Tint3 is a shorter uniform filled from a four-part vector. Its red and green arrive, while
    // blue is 0 and so shows neither Tint3's 0.6 nor the 1 given to Wrong.
    EXPECT_TRUE(TestSupport::Near(frame.At(540, 960), Bytes({0.2f, 0.4f, 0, 1}), kTolerance));
    ASSERT_EQ(log.errors.size(), 1u);
    for (const char* part : {"Test/Shader/TypesShader", "\"Wrong\"", "a float", "vec4"})
        EXPECT_NE(log.errors[0].find(part), std::string::npos) << part << " in: " << log.errors[0];
}

TEST_F(RenderDraw, ImmediateQuadsFollowTheMatrixStackAndTheirVertexColours) {
    Material material(Shader::Find("Test/Shader/ImmediateShader"));
    const auto frame = Paint([&] {
        material.SetPass(0);
        Immediate::PushMatrix();
        Immediate::LoadOrtho();  // 0..1, origin bottom-left
        Immediate::Begin(Immediate::Primitive::Quads);
        // The colour stays current for the vertices that follow, so one call serves all four
        // corners.
        Immediate::Color({1, 0, 0, 1});
        Immediate::Vertex(0, 0, 0);
        Immediate::Vertex(0.5f, 0, 0);
        Immediate::Vertex(0.5f, 0.5f, 0);
        Immediate::Vertex(0, 0.5f, 0);
        Immediate::End();
        // The pop brings back the matrices from before LoadOrtho. Without it the second shape
        // would be placed in 0..1 instead of clip space.
        Immediate::PopMatrix();
        // Back to identity matrices: clip space, a square at the top-right corner.
        Immediate::Begin(Immediate::Primitive::Triangles);
        Immediate::Color({0, 0, 1, 1});
        // Two triangles over 0.5..1 in both directions. Clip space is 2 wide, so that is a quarter
        // of each side: 270 x 480 pixels, the quarter / 4 checked below.
        for (auto [x, y] :
             {std::pair{0.5f, 0.5f}, {1.0f, 0.5f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {0.5f, 1.0f}})
            Immediate::Vertex(x, y, 0);
        Immediate::End();
    });
    // LoadOrtho makes 0.5 half of each side: 540 x 960 = 518400 pixels.
    const long quarter = long(540) * 960;
    EXPECT_EQ(TestSupport::CountNear(frame.pixels, {255, 0, 0, 255}, kTolerance), quarter);
    // Frame rows count from the top, whereas both coordinate systems drawn in here grow upwards,
    // so row 1910 is close to the bottom edge.
    EXPECT_TRUE(TestSupport::Near(frame.At(10, 1910), {255, 0, 0, 255}, kTolerance)) << "bottom-left quarter";
    EXPECT_EQ(TestSupport::CountNear(frame.pixels, {0, 0, 255, 255}, kTolerance), quarter / 4);
    EXPECT_TRUE(TestSupport::Near(frame.At(1070, 10), {0, 0, 255, 255}, kTolerance)) << "top-right corner";
}

TEST_F(RenderDraw, VerticesWrittenInPlaceDrawInTheColourGivenBeforeThemAndOutsideBeginEndAreDropped) {
    RenderTest::LogRecorder log;
    Material material(Shader::Find("Test/Shader/ImmediateShader"));
    // AddVertices gives room for four corners and the caller fills in the positions. No colour is
    // written: the vertices have the one current at the call. The corners are written without a
    // check, so the pointer must be usable outside Begin and End too.
    const auto placeQuad = [](float left, float bottom, float size) {
        Vec3* corners = Immediate::AddVertices(4);
        corners[0] = {left, bottom, 0};
        corners[1] = {left + size, bottom, 0};
        corners[2] = {left + size, bottom + size, 0};
        corners[3] = {left, bottom + size, 0};
    };
    const auto frame = Paint([&] {
        material.SetPass(0);
        Immediate::PushMatrix();
        Immediate::LoadOrtho();  // 0..1, origin bottom-left
        // This quad would cover the whole screen, so any pixel outside the two later quads shows
        // whether it was dropped.
        placeQuad(0, 0, 1);      // before Begin: never drawn
        Immediate::Begin(Immediate::Primitive::Quads);
        Immediate::Color({1, 0, 0, 1});
        placeQuad(0, 0, 0.5f);
        // A change of colour between Begin and End must leave the vertices already added red.
        Immediate::Color({0, 0, 1, 1});
        placeQuad(0.5f, 0.5f, 0.5f);
        Immediate::End();
        Immediate::PopMatrix();
    });
    const long quarter = long(540) * 960;
    EXPECT_EQ(TestSupport::CountNear(frame.pixels, {255, 0, 0, 255}, kTolerance), quarter);
    EXPECT_TRUE(TestSupport::Near(frame.At(10, 1910), {255, 0, 0, 255}, kTolerance)) << "bottom-left quarter";
    EXPECT_EQ(TestSupport::CountNear(frame.pixels, {0, 0, 255, 255}, kTolerance), quarter);
    EXPECT_TRUE(TestSupport::Near(frame.At(1070, 10), {0, 0, 255, 255}, kTolerance)) << "top-right quarter";
    EXPECT_TRUE(TestSupport::Near(frame.At(1070, 1910), kBlack, 0)) << "the quad before Begin is not drawn";
    // One error for the one call before Begin: the two calls inside must not log anything.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("Immediate::AddVertices"), std::string::npos) << log.errors[0];
}

TEST_F(RenderDraw, DrawingIntoARenderTextureLeavesTheScreenAndSettingTheScreenBackRestoresIt) {
    // A handle tests true once the target is usable, so a failure to create it stops the test here
    // instead of blurring the pixel checks.
    RenderTexture target = RenderTexture::Create(64, 32);
    ASSERT_TRUE(target);
    const auto frame = Paint([&] {
        RenderTexture::SetActive(target);
        EXPECT_EQ(RenderTexture::Active(), target);
        // GUI pixels are the target's: this covers all of it.
        Gui::SetColor({1, 0, 0, 1});
        Gui::DrawTexture({0, 0, 64, 32}, Gui::WhiteTexture());
        // An empty handle stands for the screen, which is why Active() tests false right after it.
        RenderTexture::SetActive(RenderTexture());
        EXPECT_FALSE(RenderTexture::Active());
        // With the red tint left on, even a white texture would come out red. White makes sure
        // that the red on the screen comes from the target's own pixels.
        Gui::SetColor({1, 1, 1, 1});
        Gui::DrawTexture({100, 100, 640, 320}, target.ColorTexture());
    });
    // The 64 x 32 target is shown at ten times its size. The exact count also proves that the fill
    // inside the target put no red elsewhere on the screen.
    EXPECT_EQ(TestSupport::CountNear(frame.pixels, {255, 0, 0, 255}, kTolerance), 640L * 320L);
    EXPECT_TRUE(TestSupport::Near(frame.At(100, 100), {255, 0, 0, 255}, kTolerance));
    EXPECT_TRUE(TestSupport::Near(frame.At(10, 10), kBlack, 0)) << "the red fill went to the target only";
}

// Draws that repeat the one before (one mesh and shader, nothing between)
// join its GL draw at once: each still reaches the target it was made for,
// and a run longer than one GL draw holds loses none.
TEST_F(RenderDraw, RepeatedDrawsOfOneMeshAddUpOnTheTargetEachWasMadeFor) {
    Material material(Shader::Find("Test/Shader/FadeShader"));
    // With an alpha of 0.01, a pixel depends on how many draws reached it. Before rounding to 8
    // bits, n draws give a red of 1 - 0.99^n, which is about 0.33 after 40, so a lost or misplaced
    // run changes the colour.
    material.SetColor("Color", {1, 0, 0, 0.01f});
    const Mesh square = Square(MeshTopology::Quads);
    constexpr int kTargetDraws = 40, kScreenDraws = 600;
    const auto paint = [&](bool batching) {
        Render::SetBatching(batching);
        // Made anew for each run, so the second does not add to the red of the first.
        RenderTexture target = RenderTexture::Create(64, 32);
        const auto frame = Paint([&] {
            RenderTexture::SetActive(target);
            for (int draw = 0; draw < kTargetDraws; ++draw) DrawSolid(material, square, Mat4::Identity());
            // The draws on both sides of this line are the same mesh, material and matrix. The
            // change of target must end the joined run, or the first 40 would land on the screen.
            RenderTexture::SetActive(RenderTexture());
            for (int draw = 0; draw < kScreenDraws; ++draw) DrawSolid(material, square, Mat4::Identity());
            Gui::SetColor({1, 1, 1, 1});
            Gui::DrawTexture({100, 100, 64, 32}, target.ColorTexture());
        });
        Render::SetBatching(true);
        // (10, 10) lies outside the picture of the target and shows the screen's own draws. (120,
        // 110) lies inside the 64 x 32 picture placed at (100, 100).
        return std::make_pair(frame.At(10, 10), frame.At(120, 110));
    };
    const auto joined = paint(true), alone = paint(false);
    EXPECT_TRUE(TestSupport::Near(joined.first, alone.first, kTolerance)) << "the screen's draws";
    EXPECT_TRUE(TestSupport::Near(joined.second, alone.second, kTolerance))
        << "the target's draws, shown on the screen";
    // Guards the comparison itself: if the number of draws did not affect the colour, the two
    // checks above would pass with draws lost.
    EXPECT_GT(alone.first.r, alone.second.r + 10) << "the screen took more draws than the target";
}

TEST_F(RenderDraw, ABrokenShaderIsReportedOnceWithItsFileAndCompilerLineAndDrawsNothing) {
    RenderTest::LogRecorder log;
    const Shader broken = Shader::Find("Test/Shader/BrokenShader");
    // The second search for the same broken shader must not log again, which the count of one
    // error below confirms.
    EXPECT_FALSE(Shader::Find("Test/Shader/BrokenShader"));
    EXPECT_FALSE(broken);
    ASSERT_EQ(log.errors.size(), 1u);
    const std::string& error = log.errors[0];
    EXPECT_NE(error.find("Test/Shader/BrokenShader"), std::string::npos) << error;
    EXPECT_NE(error.find("BrokenShader.glsl"), std::string::npos) << error;
    EXPECT_NE(error.find("undeclaredColour"), std::string::npos) << "the compiler's message: " << error;
    // Matches the form ":line(" in the compiler's message, where the line is counted in the shader
    // file.
    EXPECT_NE(error.find(":10("), std::string::npos) << "the file's own line number: " << error;

    // Building a material from an empty shader handle gives an object that tests true. The failure
    // shows up at SetPass, so code that sets up materials can go on.
    Material material(broken);
    EXPECT_TRUE(material) << "the material exists";
    EXPECT_FALSE(material.SetPass(0));
    // Recording is on for this frame alone. LastFrame() keeps the records after it is switched
    // off, so they can be checked outside the frame.
    Capture::SetEnabled(true);
    const auto frame = Paint([&] {
        material.SetPass(0);
        Graphics::DrawMeshNow(Square(MeshTopology::Quads), Mat4::Identity());
    });
    Capture::SetEnabled(false);
    EXPECT_EQ(TestSupport::CountNear(frame.pixels, kBlack, 0), kScreenPixels);
    // The draw is still recorded, marked as skipped: a capture tells a draw that was asked for and
    // left out from one that was not made.
    ASSERT_EQ(Capture::LastFrame().size(), 1u);
    EXPECT_TRUE(Capture::LastFrame()[0].skipped);
}

TEST_F(RenderDraw, DestroyedHandlesTestFalseAndDrawingWithThemDrawsNothing) {
    Material material(Shader::Find("Test/Shader/SolidShader"));
    material.SetColor("Color", {0, 1, 0, 1});
    Mesh mesh = Square(MeshTopology::Quads);
    Texture texture = Texture::Create(2, 2);
    RenderTexture target = RenderTexture::Create(8, 8);
    // These three are destroyed before the frame starts, and the material in the middle of it, so
    // both moments are covered.
    mesh.Destroy();
    texture.Destroy();
    target.Destroy();
    EXPECT_FALSE(mesh);
    EXPECT_FALSE(texture);
    EXPECT_FALSE(target);
    const Mesh square = Square(MeshTopology::Quads);
    Capture::SetEnabled(true);
    const auto frame = Paint([&] {
        DrawSolid(material, mesh, Mat4::Identity());
        Gui::DrawTexture({0, 0, 100, 100}, texture);
        // If a destroyed target became active, the mesh draw that follows would go there. It must
        // leave the screen as the current target.
        RenderTexture::SetActive(target);
        EXPECT_FALSE(RenderTexture::Active()) << "a destroyed target leaves the screen current";
        material.Destroy();
        EXPECT_FALSE(material);
        EXPECT_FALSE(material.SetPass(0));
        // The mesh is sound here and the material is not, the reverse of the first draw in this
        // frame.
        Graphics::DrawMeshNow(square, Mat4::Identity());
    });
    Capture::SetEnabled(false);
    EXPECT_EQ(TestSupport::CountNear(frame.pixels, kBlack, 0), kScreenPixels);
    // One record each for the destroyed mesh, the destroyed texture and the destroyed material.
    // Choosing a target is not a draw and adds none.
    ASSERT_EQ(Capture::LastFrame().size(), 3u);
    for (const DrawRecord& draw : Capture::LastFrame()) EXPECT_TRUE(draw.skipped);
}

TEST_F(RenderDraw, AMissingShaderFileIsReportedByPath) {
    RenderTest::LogRecorder log;
    EXPECT_FALSE(Shader::Find("Test/Shader/MissingShader"));
    EXPECT_EQ(log.ErrorsMentioning("Test/Shader/MissingShader"), 1);
}

TEST_F(RenderDraw, IndicesOutsideTheVerticesAreReportedAndTheMeshIsNotDrawn) {
    RenderTest::LogRecorder log;
    Material material(Shader::Find("Test/Shader/SolidShader"));
    material.SetColor("Color", {1, 1, 1, 1});
    Mesh mesh = Mesh::Create("BadIndices");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Three vertices allow the indices 0 to 2. Index 7 would make GL read past the vertex data, so
    // the mesh has to be refused before it is drawn.
    mesh.SetIndices({0, 1, 7}, MeshTopology::Triangles);
    const auto frame = Paint([&] {
        DrawSolid(material, mesh, Mat4::Identity());
        DrawSolid(material, mesh, Mat4::Identity());
    });
    EXPECT_EQ(TestSupport::CountNear(frame.pixels, kBlack, 0), kScreenPixels);
    ASSERT_EQ(log.errors.size(), 1u) << "once per change, not per draw";
    EXPECT_NE(log.errors[0].find("BadIndices"), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find("index 7"), std::string::npos) << log.errors[0];
}

TEST_F(RenderDraw, AShaderDeclaringItsAlphaSourceIsSkippedWhileThatAlphaIsZero) {
    Material material(Shader::Find("Test/Shader/FadeShader"));
    const Mesh square = Square(MeshTopology::Quads);
    for (float alpha : {0.0f, 1.0f}) {
        SCOPED_TRACE(alpha);
        material.SetColor("Color", {0, 1, 0, alpha});
        Capture::SetEnabled(true);
        // The material is the same object in both rounds, so the skipping must follow the current
        // alpha and not a decision made at an earlier draw.
        const auto frame = Paint([&] { DrawSolid(material, square, kRightQuarter); });
        Capture::SetEnabled(false);
        ASSERT_EQ(Capture::LastFrame().size(), 1u);
        EXPECT_EQ(Capture::LastFrame()[0].skipped, alpha == 0.0f);
        // Both sides are yes-or-no values: green pixels must be present exactly when alpha is
        // above zero.
        EXPECT_EQ(TestSupport::CountNear(frame.pixels, kGreen, kTolerance) > 0, alpha > 0.0f);
    }
}

// An opaque colour draws without blending, which must give the same pixels,
// and a translucent one after it blends again, joined or each alone.
TEST_F(RenderDraw, AShaderOpaqueAtFullAlphaBlendsOnlyTranslucentColours) {
    Material material(Shader::Find("Test/Shader/OpaqueFadeShader"));
    const Mesh square = Square(MeshTopology::Quads);
    const Mat4 leftQuarter = Mat4::Translation(-0.5f, 0, 0) * Mat4::Scale(0.25f, 0.25f, 1);
    const auto draw = [&](ColorF color, const Mat4& model) {
        material.SetColor("Color", color);
        DrawSolid(material, square, model);
    };
    for (const bool batching : {true, false}) {
        SCOPED_TRACE(batching ? "joined" : "each alone");
        Render::SetBatching(batching);
        // The frame is cleared to green instead of black, so whatever a translucent colour lets
        // through can be seen.
        const auto frame = Paint(
            [&] {
                draw({1, 0, 0, 0.5f}, leftQuarter);
                // The opaque draw sits between two translucent ones, so blending has to go off for
                // it and come back on for the next.
                draw({0, 0, 1, 1}, kRightQuarter);
                draw({1, 0, 0, 0.5f}, kRightQuarter);
            },
            {0, 1, 0, 1});
        Render::SetBatching(true);
        // Half red over the green clear gives (128, 128, 0).
        EXPECT_TRUE(TestSupport::Near(frame.At(270, 960), {128, 128, 0, 255}, kTolerance)) << "red over green";
        // Half red over solid blue gives (128, 0, 128). A trace of green would mean that the
        // opaque blue had let the clear colour through.
        EXPECT_TRUE(TestSupport::Near(frame.At(800, 960), {128, 0, 128, 255}, kTolerance)) << "red over blue";
        // The quarters end at column 404 and start at column 675, so column 540 keeps the clear
        // colour.
        EXPECT_TRUE(TestSupport::Near(frame.At(540, 960), kGreen, kTolerance));
    }
}

TEST_F(RenderDraw, AShaderDeclaringASpreadRangeGetsOnlyThePrimitivesWithAVertexInIt) {
    // Two triangles of the unit square: the first has one vertex within the
    // range (spread 0.5), the second none; the spread kept where each shader
    // reads it.
    const std::vector<float> spreads{0.5f, 0.2f, 0.2f, -0.2f, 1.5f, 0.4f};
    // The first three corners form the lower right half and the last three the upper left. The
    // diagonal's ends appear twice, because the two triangles need different spreads there.
    const std::vector<Vec3> corners{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, 1, 0}};
    const struct {
        const char* shader;
        // A plain function pointer suffices, since the lambdas below capture nothing and receive
        // what they need as arguments.
        void (*keep)(Mesh& mesh, const std::vector<Vec3>& corners, const std::vector<float>& spreads);
    } channels[] = {
        {"Test/Shader/SpreadShader",
         [](Mesh& mesh, const std::vector<Vec3>& corners, const std::vector<float>& spreads) {
             std::vector<Vec2> uvs;
             // This shader reads the spread from the x of the texture coordinate; the other one
             // takes it from the z of the normal.
             for (float spread : spreads) uvs.push_back({spread, 0});
             mesh.SetVertices(corners);
             mesh.SetUVs(uvs);
         }},
        {"Test/Shader/SpreadNormalShader",
         [](Mesh& mesh, const std::vector<Vec3>& corners, const std::vector<float>& spreads) {
             std::vector<Vec3> normals;
             for (float spread : spreads) normals.push_back({0, 0, spread});
             mesh.SetVertices(corners);
             mesh.SetNormals(normals);
         }},
    };
    for (const auto& channel : channels) {
        SCOPED_TRACE(channel.shader);
        Material material(Shader::Find(channel.shader));
        Mesh square = Mesh::Create("SpreadSquare");
        channel.keep(square, corners, spreads);
        // In the second triangle the spread runs from -0.2 to 1.5 and so passes 0.5 between two
        // vertices. It must still be left out: the choice goes by the values at the vertices, not
        // by what lies between them.
        square.SetIndices({0, 1, 2, 3, 4, 5}, MeshTopology::Triangles);
        Capture::SetEnabled(true);
        const auto frame = Paint([&] { DrawSolid(material, square, kRightQuarter); });
        Capture::SetEnabled(false);
        ASSERT_EQ(Capture::LastFrame().size(), 1u);
        EXPECT_FALSE(Capture::LastFrame()[0].skipped);
        EXPECT_EQ(Capture::LastFrame()[0].vertexCount, 6) << "the draw is recorded whole";
        // The lower right half of the quarter is drawn, the upper left is not.
        EXPECT_TRUE(TestSupport::Near(frame.At(kRight - 10, kBottom - 10), kGreen, kTolerance));
        EXPECT_TRUE(TestSupport::Near(frame.At(kLeft + 10, kTop + 10), kBlack, kTolerance));
    }
}

TEST_F(RenderDraw, ACircleDetailShaderGetsADeclaredFansKeptPolygonAndAnyOtherMeshWhole) {
    Material material(Shader::Find("Test/Shader/DetailShader"));
    // A size of a pixel keeps every 85th sample: the fan becomes the triangle
    // of samples 0, 85 and 170, whatever size the model matrix draws it at.
    material.SetFloat("Size", 2.0f / RenderTest::kScreenHeight);
    Mesh fan = Mesh::Create("TestFan");
    // Vertex 0 is the centre and vertex k + 1 is sample k.
    std::vector<Vec3> positions{{0, 0, 0}};
    std::vector<int> indices;
    // Sample 255 falls on sample 0 again, so there are 256 rim vertices for 255 triangles. The
    // last triangle, {0, 255, 256}, closes the circle without going back to vertex 1.
    for (int k = 0; k <= 255; ++k) {
        const float angle = static_cast<float>(k) * 6.2831855f / 255;
        positions.push_back({std::sin(angle), std::cos(angle), 0});
        if (k < 255) indices.insert(indices.end(), {0, k + 1, k + 2});
    }
    fan.SetVertices(positions);
    fan.SetIndices(indices, MeshTopology::Triangles, MeshLayout::CircleFan);
    // In pixels the circle is an ellipse, 270 wide and 480 high from its centre. That is far
    // larger than the Size property says, so the detail must follow the property and not the
    // matrix.
    const Mat4 large = Mat4::Scale(0.5f, 0.5f, 1);
    const auto triangle = Paint([&] { DrawSolid(material, fan, large); });
    // Turns unit-circle coordinates into a pixel. The factor 0.25 is the model's 0.5 times the 0.5
    // from clip space to the 0..1 range, and y is subtracted because rows count downwards.
    const auto pixelAt = [](double x, double y) {
        return std::pair{static_cast<int>((x * 0.25 + 0.5) * RenderTest::kScreenWidth),
                         static_cast<int>((0.5 - y * 0.25) * RenderTest::kScreenHeight)};
    };
    const auto [centreX, centreY] = pixelAt(0, 0);
    EXPECT_TRUE(TestSupport::Near(triangle.At(centreX, centreY), kGreen, kTolerance));
    // Inside the circle but outside the triangle: straight down, and past the chord from 0 to 85.
    const auto [downX, downY] = pixelAt(0, -0.9);
    // Samples 85 and 170 lie at 120 and 240 degrees, where the cosine is -0.5. That is the
    // triangle's lower edge, so a point at -0.9 is below it.
    EXPECT_TRUE(TestSupport::Near(triangle.At(downX, downY), kBlack, kTolerance));
    // 1.05 radians is about 60 degrees, midway between samples 0 and 85. The chord passes 0.5 from
    // the centre there, so 0.85 is outside the triangle but inside the circle.
    const auto [sideX, sideY] = pixelAt(0.85 * std::sin(1.05), 0.85 * std::cos(1.05));
    EXPECT_TRUE(TestSupport::Near(triangle.At(sideX, sideY), kBlack, kTolerance));
    // The triangle's area: 3 sqrt(3) / 4 of the unit radius squared.
    const double radiusPixels = 0.25 * RenderTest::kScreenWidth;
    const double aspect = double(RenderTest::kScreenHeight) / RenderTest::kScreenWidth;
    // 1.299 * 270 * 480 is about 168355 pixels. The tolerance of 1296 leaves room for pixels along
    // the edges, and the full disc of about 407150 is far outside it.
    EXPECT_NEAR(TestSupport::CountNear(triangle.pixels, kGreen, kTolerance),
                1.2990381 * radiusPixels * radiusPixels * aspect, 0.01 * radiusPixels * radiusPixels * aspect);

    // The same fan undeclared is drawn whole: the full disc.
    Mesh plainFan = Mesh::Create("TestPlainFan");
    // Positions, indices and material are the same as before, so the declared layout is the one
    // difference that can turn the triangle into a disc.
    plainFan.SetVertices(positions);
    plainFan.SetIndices(indices, MeshTopology::Triangles);
    const auto disc = Paint([&] { DrawSolid(material, plainFan, large); });
    EXPECT_NEAR(TestSupport::CountNear(disc.pixels, kGreen, kTolerance),
                3.14159265 * radiusPixels * radiusPixels * aspect, 0.01 * radiusPixels * radiusPixels * aspect);

    // A square declared a fan: its indices say otherwise, which is reported
    // once, and it is drawn whole.
    RenderTest::LogRecorder log;
    Mesh square = Square(MeshTopology::Triangles);
    // The six indices start like a fan, {0, 1, 2} and {0, 2, 3}, but a circle fan needs 255
    // triangles.
    square.SetIndices({0, 1, 2, 0, 2, 3}, MeshTopology::Triangles, MeshLayout::CircleFan);
    Capture::SetEnabled(true);
    const auto whole = Paint([&] {
        DrawSolid(material, square, kRightQuarter);
        DrawSolid(material, square, kRightQuarter);
    });
    Capture::SetEnabled(false);
    EXPECT_EQ(TestSupport::CountNear(whole.pixels, kGreen, kTolerance), long(kRight - kLeft) * (kBottom - kTop));
    EXPECT_EQ(log.ErrorsMentioning("\"TestSquare\": its indices are not the circle fan it declares"), 1);
    ASSERT_EQ(Capture::LastFrame().size(), 2u);
    // Six indices are both triangles of the square, so nothing was thinned out on the strength of
    // the wrong declaration.
    for (const DrawRecord& draw : Capture::LastFrame()) EXPECT_EQ(draw.indicesDrawn, 6);
}

TEST_F(RenderDraw, ABandShaderGetsTrianglesBetweenItsLoopsAndAMeshWithoutThemAsItIs) {
    Material material(Shader::Find("Test/Shader/BandShader"));
    // Loops of the unit circle, one per spread, as the circle meshes lay them out.
    const auto loops = [](const char* name, const std::vector<float>& spreads, MeshLayout layout) {
        std::vector<Vec3> positions;
        std::vector<Vec2> uvs;
        for (float spread : spreads)
            for (int segment = 0; segment < 255; ++segment)
                for (int end = 0; end < 2; ++end) {
                    // Both ends of a segment are stored, so neighbouring segments repeat the point
                    // they share. A loop has 510 vertices, and segment k starts at vertex 2k of
                    // it.
                    const float angle = static_cast<float>(segment + end) * 6.2831855f / 255;
                    positions.push_back({std::sin(angle), std::cos(angle), 0});
                    // The loops have the same positions. The spread in the texture coordinate is
                    // what tells the inner, middle and outer loop apart.
                    uvs.push_back({spread, 0});
                }
        std::vector<int> indices(positions.size());
        // The indices simply count up, which is the order that a circle-loop layout requires.
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
        Mesh mesh = Mesh::Create(name);
        mesh.SetVertices(positions);
        mesh.SetUVs(uvs);
        mesh.SetIndices(indices, MeshTopology::Lines, layout);
        return mesh;
    };
    // The band reaches radius 1.5, or 0.6 after this scale, and the farthest probe at 1.7 comes to
    // 0.68. Both stay inside the clip space.
    const Mat4 placed = Mat4::Scale(0.4f, 0.4f, 1);
    // Turns a radius and a clockwise angle from the top, in units of the circle before scaling,
    // into the frame's pixel at that place.
    const auto probe = [&](const RenderTest::Frame& frame, double radius, double angle) {
        const double x = radius * std::sin(angle) * 0.4, y = radius * std::cos(angle) * 0.4;
        return frame.At(static_cast<int>((x * 0.5 + 0.5) * RenderTest::kScreenWidth),
                        static_cast<int>((0.5 - y * 0.5) * RenderTest::kScreenHeight));
    };
    // Every sample; every 85th for circle loops.
    const float large = 1, small = 0.02f / RenderTest::kScreenHeight;
    const struct {
        const char* mesh;
        std::vector<float> spreads;
        MeshLayout layout;
        float size;
        // Expected indices per draw: 6 * 255 = 1530 for the full band and 6 * 3 = 18 for the
        // coarse one. Where no band can be built, the lines stay: two loops of 510 indices are
        // 1020.
        int indicesDrawn;
        bool band;
    } cases[] = {
        // Two triangles per chord: the ring from radius 0.5 to 1.5 is filled.
        {"TestBand", {0, 0.5f, -0.5f}, MeshLayout::CircleLoops, large, 6 * 255, true},
        // Three chords a turn: the triangle between radii 0.5 and 1.5 cuts corners.
        {"TestBandCoarse", {0, 0.5f, -0.5f}, MeshLayout::CircleLoops, small, 6 * 3, true},
        // A plain line list: two triangles per pair of lines, every one of them.
        {"TestPairedLines", {0, 0.5f, -0.5f}, MeshLayout::Plain, small, 6 * 255, true},
        // No loop or lines of spread -0.5: lines as they are, reported.
        {"TestBandless", {0, 0.5f}, MeshLayout::CircleLoops, large, 2 * 510, false},
        {"TestPlainBandless", {0.5f, 0.25f}, MeshLayout::Plain, large, 2 * 510, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mesh);
        // A recorder per case, so a report about one mesh cannot count for the next.
        RenderTest::LogRecorder log;
        const Mesh mesh = loops(c.mesh, c.spreads, c.layout);
        material.SetFloat("Size", c.size);
        Capture::SetEnabled(true);
        const auto frame = Paint([&] {
            // The draw is repeated so that a mesh without the needed loops would show a second
            // report if one were made for each draw.
            DrawSolid(material, mesh, placed);
            DrawSolid(material, mesh, placed);
        });
        Capture::SetEnabled(false);
        ASSERT_EQ(Capture::LastFrame().size(), 2u);
        for (const DrawRecord& draw : Capture::LastFrame()) EXPECT_EQ(draw.indicesDrawn, c.indicesDrawn);
        const bool coarse = c.indicesDrawn == 6 * 3;
        EXPECT_EQ(log.ErrorsMentioning(std::string("\"") + c.mesh + "\": it has no loops of spreads 0.5 and -0.5"),
                  c.band ? 0 : 1);
        // Three directions around the ring, none of them at samples 0, 85 or 170, where the coarse
        // triangle has its corners.
        for (const double angle : {0.3, 2.0, 4.5}) {
            SCOPED_TRACE(angle);
            // Between the loops, off every line; and well outside the band.
            EXPECT_EQ(TestSupport::Near(probe(frame, 0.75, angle), kGreen, kTolerance), c.band);
            // At 2.0 radians the coarse outer edge lies at about 1.295, barely short of this
            // probe. Moving the angle closer to a corner would put 1.3 inside the band.
            EXPECT_EQ(TestSupport::Near(probe(frame, 1.3, angle), kGreen, kTolerance), c.band && !coarse);
            EXPECT_TRUE(TestSupport::Near(probe(frame, 0.3, angle), kBlack, kTolerance));
            EXPECT_TRUE(TestSupport::Near(probe(frame, 1.7, angle), kBlack, kTolerance));
        }
        if (coarse) {
            // Midway between samples 0 and 85 the outer chord lies 0.75 from the centre.
            EXPECT_TRUE(TestSupport::Near(probe(frame, 0.7, 1.0472), kGreen, kTolerance));
            EXPECT_TRUE(TestSupport::Near(probe(frame, 0.85, 1.0472), kBlack, kTolerance));
        }
    }

    // Each band its own triangles: another shader's loops of the same mesh
    // leave the inner half of this band out.
    Material outerHalf(Shader::Find("Test/Shader/OuterBandShader"));
    outerHalf.SetFloat("Size", large);
    material.SetFloat("Size", large);
    // One mesh is drawn first by one band shader and then by another. Triangles built for the
    // first must not be used again for the second, whose band reaches outwards from radius 1.
    const Mesh mesh = loops("TestTwoBands", {0, 0.5f, -0.5f}, MeshLayout::CircleLoops);
    const auto whole = Paint([&] { DrawSolid(material, mesh, placed); });
    const auto outer = Paint([&] { DrawSolid(outerHalf, mesh, placed); });
    EXPECT_TRUE(TestSupport::Near(probe(whole, 0.75, 1.0), kGreen, kTolerance));
    // Radius 0.75 belongs to the inner half, which the first shader fills and the second must
    // leave black.
    EXPECT_TRUE(TestSupport::Near(probe(outer, 0.75, 1.0), kBlack, kTolerance));
    EXPECT_TRUE(TestSupport::Near(probe(outer, 1.25, 1.0), kGreen, kTolerance));

    // A mesh without the loops is reported once, whatever steps it is drawn at.
    RenderTest::LogRecorder log;
    const Mesh bandless = loops("TestBandlessSteps", {0, 0.5f}, MeshLayout::CircleLoops);
    Paint([&] {
        // The step goes from fine to coarse and back, so a report remembered per step, instead of
        // per mesh, would appear more than once.
        for (const float size : {large, small, large}) {
            material.SetFloat("Size", size);
            DrawSolid(material, bandless, placed);
        }
    });
    EXPECT_EQ(log.ErrorsMentioning("\"TestBandlessSteps\": it has no loops"), 1);
}

TEST_F(RenderDraw, AShaderBuiltDuringAFrameIsWarmedWithoutChangingAPixel) {
    const ColorF clear{0.2f, 0.4f, 0.6f, 1};
    Material material;
    // The shader is looked up inside the frame, so its first build falls between the clear and the
    // end of the frame. The material is kept outside for the real draw afterwards.
    const auto frame = Paint([&] { material = Material(Shader::Find("Test/Shader/CoverShader")); }, clear);
    ASSERT_TRUE(material.GetShader()) << "the shader was built in the frame";
    // The whole screen must still have the clear colour. The second frame shows why that is a real
    // check: a true draw with this shader paints every pixel magenta.
    EXPECT_EQ(TestSupport::CountNear(frame.pixels, Bytes(clear), kTolerance), kScreenPixels);
    // Drawn for real, the same shader covers the target.
    const auto drawn = Paint([&] { DrawSolid(material, Square(MeshTopology::Triangles), Mat4()); }, clear);
    EXPECT_EQ(TestSupport::CountNear(drawn.pixels, {255, 0, 255, 255}, kTolerance), kScreenPixels);
}

TEST_F(RenderDraw, WithSubmissionOffDrawsAreRecordedButReachNoPixelsUntilItIsBackOn) {
    Material material(Shader::Find("Test/Shader/SolidShader"));
    material.SetColor("Color", {0, 1, 0, 1});
    const Mesh square = Square(MeshTopology::Quads);  // first drawn, and so first packed, with submission off

    Paint([] {});  // a black screen; with submission off not even the clear reaches it
    // Submission and recording are separate switches: the draws below go through the usual path
    // and are recorded, but their GL work is held back.
    Render::SetSubmission(false);
    Capture::SetEnabled(true);
    const auto dummy = Paint([&] {
        DrawSolid(material, square, kRightQuarter);
        Gui::DrawTexture({0, 0, 100, 100}, Gui::WhiteTexture());
    });
    Capture::SetEnabled(false);
    Render::SetSubmission(true);
    ASSERT_EQ(Capture::LastFrame().size(), 2u);
    // "Skipped" is for draws that could not or need not be made, so one held back by the switch
    // does not count as skipped.
    EXPECT_FALSE(Capture::LastFrame()[0].skipped);
    EXPECT_FALSE(Capture::LastFrame()[1].skipped);
    EXPECT_EQ(TestSupport::CountNear(dummy.pixels, kGreen, kTolerance), 0);
    EXPECT_EQ(TestSupport::CountNear(dummy.pixels, {255, 255, 255, 255}, kTolerance), 0);

    // The square was packed while nothing reached GL. Its data must still be sent now, which a
    // renderer that took it for uploaded would leave out.
    const auto real = Paint([&] { DrawSolid(material, square, kRightQuarter); });
    EXPECT_EQ(TestSupport::CountNear(real.pixels, kGreen, kTolerance), long(kRight - kLeft) * (kBottom - kTop));
}

TEST_F(RenderDraw, AResetDropsWhatWasMadeAndPutsEverySettingBackSoDrawsReachThePixels) {
    const std::string kSolid = "Test/Shader/SolidShader";
    Material before(Shader::Find(kSolid));
    const Texture picture = Texture::Load("Test/Texture/RedOverBlueTexture");
    const Mesh oldSquare = Square(MeshTopology::Quads);
    ASSERT_TRUE(before && picture && oldSquare);
    // Both switches are moved away from their defaults. The default for batching is read first
    // instead of assumed, so that the check after the reset compares with the real one.
    const bool batchingByDefault = Render::BatchingEnabled();
    Render::SetSubmission(false);
    Render::SetBatching(!batchingByDefault);
    const int generation = Render::Generation();

    std::string error;
    ASSERT_TRUE(Render::Reset(error)) << error;
    EXPECT_GT(Render::Generation(), generation) << "a handle made before must never match the new renderer";
    // A material, a texture loaded from a file and a mesh made in code stand for the kinds of
    // handle that code may still hold. After a reset they must test false, unlike after a lost
    // context, where they come back.
    EXPECT_FALSE(before);
    EXPECT_FALSE(picture);
    EXPECT_FALSE(oldSquare);
    EXPECT_TRUE(Render::SubmissionEnabled());
    EXPECT_EQ(Render::BatchingEnabled(), batchingByDefault);
    // The load counts start again as well, so the single load counted further down belongs to the
    // new renderer alone.
    EXPECT_EQ(Stats::ShaderLoads(kSolid), 0);

    // What a test then makes is loaded afresh and reaches the screen.
    Material material(Shader::Find(kSolid));
    material.SetColor("Color", {0, 1, 0, 1});
    const Mesh square = Square(MeshTopology::Quads);
    // With submission left off or the shader not rebuilt, this frame would stay black.
    const auto frame = Paint([&] { DrawSolid(material, square, kRightQuarter); });
    EXPECT_EQ(Stats::ShaderLoads(kSolid), 1);
    EXPECT_EQ(TestSupport::CountNear(frame.pixels, kGreen, kTolerance), long(kRight - kLeft) * (kBottom - kTop));
}

TEST_F(RenderDraw, WhileTheContextIsLostNothingDrawsOrLoadsAndNoFailureIsRemembered) {
    Texture picture = Texture::Load("Test/Texture/RedOverBlueTexture");
    ASSERT_TRUE(picture);
    RenderTest::LogRecorder log;
    // This ends just the renderer's side of the context. Until ContextRestored is called below,
    // handles test false and nothing can be drawn.
    Render::ContextLost();
    EXPECT_TRUE(Render::ContextIsLost());
    EXPECT_FALSE(Render::Initialized());
    EXPECT_FALSE(picture) << "no GL texture behind it now";
    EXPECT_EQ(Texture::Load("Test/Texture/RedOverBlueTexture"), picture) << "the cache keeps it for the new context";
    // This failure comes from the missing context and not from the file. It must not be remembered
    // the way a broken shader is, because the same search has to succeed after the restore.
    EXPECT_FALSE(Shader::Find("Test/Shader/FadeShader")) << "nothing compiles without a context";
    std::string error;
    ASSERT_TRUE(Render::ContextRestored(error)) << error;
    // The handle taken before the loss works again without a new Load call.
    EXPECT_TRUE(picture);
    EXPECT_TRUE(Shader::Find("Test/Shader/FadeShader")) << "the load during the loss is not held against the file";
    const auto frame = Paint([&] { Gui::DrawTexture({0, 0, 100, 200}, picture); });
    // The picture is 200 pixels high with red above blue, so row 50 is in the red half. Blue here
    // would mean the texels came back upside down.
    EXPECT_TRUE(TestSupport::Near(frame.At(50, 50), {255, 0, 0, 255}, kTolerance));
}

TEST_F(RenderDraw, AfterALostContextEveryHandleWorksAgainWithWhatItHeldAndNothingIsLoadedAgain) {
    Shader shader = Shader::Find("Test/Shader/SolidShader");
    Material material(shader);
    material.SetColor("Color", {0, 1, 0, 1});
    Mesh mesh = Square(MeshTopology::Quads);
    Texture picture = Texture::Load("Test/Texture/RedOverBlueTexture");
    Texture made = Texture::Create(2, 2);
    // These texels exist in no file, so after the loss they can come back only from what the
    // texture itself keeps.
    made.SetPixels(std::vector<ColorF>(4, ColorF{1, 0, 1, 1}));
    made.Apply();
    made.SetFilterMode(FilterMode::Point);
    RenderTexture target = RenderTexture::Create(64, 32);
    ASSERT_TRUE(shader && material && mesh && picture && made && target);
    // Everything is used once before the loss, so it holds GL objects then.
    const auto paint = [&] {
        DrawSolid(material, mesh, kRightQuarter);
        Gui::DrawTexture({0, 0, 100, 200}, picture);
        Gui::DrawTexture({100, 0, 100, 100}, made);
        // The target is filled again in each frame, so the picture does not depend on its old
        // pixels surviving the loss.
        RenderTexture::SetActive(target);
        Gui::SetColor({1, 1, 0, 1});
        Gui::DrawTexture({0, 0, 64, 32}, Gui::WhiteTexture());
        RenderTexture::SetActive(RenderTexture());
        Gui::SetColor({1, 1, 1, 1});
        Gui::DrawTexture({200, 0, 64, 32}, target.ColorTexture());
        TextStyle style;
        style.fontSize = 60;
        // The text brings glyphs into the comparison as well. Its rows start at 1500, below the
        // green square, so it does not disturb the count of green pixels.
        Gui::Label({0, 1500, 1080, 400}, "42", style);
    };
    const auto before = Paint(paint);
    // Clears the load counts of the setup above, so the zeros checked after the loss speak for the
    // second frame.
    Stats::Reset();

    RenderTest::LogRecorder log;
    RenderTest::Screen().LoseContext();
    // When LoseContext returns, the handles already work again: no lookup or assignment has
    // happened in between.
    EXPECT_TRUE(shader && material && mesh && picture && made && target && target.ColorTexture());
    EXPECT_EQ(material.GetColor(PropertyToId("Color")), (ColorF{0, 1, 0, 1})) << "properties are kept";
    EXPECT_EQ(Texture::Load("Test/Texture/RedOverBlueTexture"), picture) << "the cache still holds it";
    // The same object behind the handle, and not just an equal shader built anew.
    EXPECT_EQ(Shader::Find("Test/Shader/SolidShader").impl(), shader.impl());

    const auto after = Paint(paint);
    EXPECT_EQ(Stats::TextureLoads("Test/Texture/RedOverBlueTexture"), 0);
    EXPECT_EQ(Stats::ShaderLoads("Test/Shader/SolidShader"), 0);
    // front() on an empty list would be undefined, but gtest evaluates the streamed message only
    // if the check fails, and then the list has an entry.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_EQ(TestSupport::CountNear(after.pixels, kGreen, kTolerance), long(kRight - kLeft) * (kBottom - kTop));
    EXPECT_TRUE(TestSupport::Near(after.At(150, 50), {255, 0, 255, 255}, kTolerance)) << "texels kept and re-sent";
    EXPECT_TRUE(TestSupport::Near(after.At(230, 16), {255, 255, 0, 255}, kTolerance)) << "the target draws again";
    // The exact comparison also covers what no single probe looks at, such as the text, the
    // picture's blue half and the edges of each shape.
    EXPECT_EQ(after.pixels, before.pixels) << "the same picture as before the loss";
}
