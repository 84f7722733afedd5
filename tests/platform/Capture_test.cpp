// The frame capture: every kind of draw recorded in order with the state it
// was drawn with, the JSON it is written as, and nothing recorded when off.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RenderFixtures.h"
#include "platform/core/Capture.h"
#include "platform/core/Graphics.h"
#include "platform/core/Gui.h"
#include "platform/core/Material.h"
#include "platform/core/Mesh.h"

using namespace Platform;

namespace {

// One frame with a GUI texture, a label, a mesh draw into a render texture and an immediate quad.
void PaintOneOfEach(Material& material, const Mesh& mesh, const RenderTexture& target) {
    // This colour must reach the texture draw below as its tint. The order of the draws here is
    // the order in which the tests index the records: texture, label, mesh, immediate.
    Gui::SetColor({1, 0.5f, 0.25f, 1});
    Gui::DrawTextureWithTexCoords({10, 20, 30, 40}, Gui::WhiteTexture(), {0, 0.5f, 1, 0.5f});
    TextStyle style;
    style.fontSize = 40;
    style.alignment = TextAnchor::MiddleRight;
    Gui::Label({0, 100, 500, 80}, "12.5", style);

    material.SetFloat("Amount", 0.75f);
    material.SetColor("Color", {0, 1, 0, 1});
    // SetPass fixes the values for the draws that follow, so both properties have to be set before
    // it.
    material.SetPass(0);
    material.SetFloat("Amount", 0.25f);  // after SetPass: the draws below still use 0.75
    RenderTexture::SetActive(target);
    Graphics::DrawMeshNow(mesh, Mat4::Translation(0.5f, 0, 0));
    // An empty RenderTexture makes the screen the target again; without this the quad would be
    // recorded against the texture too.
    RenderTexture::SetActive(RenderTexture());
    Immediate::Begin(Immediate::Primitive::Quads);
    // The coordinate and colour are set once, before the vertices, and hold for all four of them.
    Immediate::TexCoord(0.5f, 1);
    Immediate::Color({1, 0, 0, 1});
    // The remainder gives x and the whole division gives y, so corner 3 lies at (1, 1), the vertex
    // the test looks at.
    for (int corner = 0; corner < 4; ++corner) Immediate::Vertex(float(corner % 2), float(corner / 2), 0);
    Immediate::End();
}

// One frame with one draw of each kind, captured.
const std::vector<DrawRecord>& CaptureOneOfEach(const std::string& meshName) {
    RenderTest::Screen();
    RenderTest::FixtureRoot fixtures;
    Material material(Shader::Find("Test/Shader/SolidShader"));
    Mesh mesh = Mesh::Create(meshName);
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    mesh.SetIndices({0, 1, 2, 3}, MeshTopology::Quads);
    RenderTexture target = RenderTexture::Create(16, 16);
    // Switched on for this one Paint only, so that the frame holds just these four draws.
    Capture::SetEnabled(true);
    RenderTest::Paint([&] { PaintOneOfEach(material, mesh, target); });
    Capture::SetEnabled(false);
    // The material, mesh and texture are destroyed on return, so the records have to carry their
    // own names and values for the tests to read.
    return Capture::LastFrame();
}

}  // namespace

TEST(Capture, RecordsEveryDrawInOrderWithWhatItWasDrawnWith) {
    const std::vector<DrawRecord>& frame = CaptureOneOfEach("CaptureQuad");
    // Stops the test here if a draw is missing, since the lines below index the records up to 3.
    ASSERT_EQ(frame.size(), 4u);

    EXPECT_EQ(frame[0].kind, DrawKind::GuiTexture);
    EXPECT_EQ(frame[0].texturePath, "builtin:white");
    EXPECT_EQ(frame[0].screenRect, (RectF{10, 20, 30, 40}));
    EXPECT_EQ(frame[0].uv, (RectF{0, 0.5f, 1, 0.5f}));
    EXPECT_EQ(frame[0].tint, (ColorF{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(frame[0].target, "screen");

    EXPECT_EQ(frame[1].kind, DrawKind::GuiLabel);
    EXPECT_EQ(frame[1].text, "12.5");
    EXPECT_EQ(frame[1].style.fontSize, 40);
    EXPECT_EQ(frame[1].style.alignment, TextAnchor::MiddleRight);
    EXPECT_FALSE(frame[1].skipped);

    const DrawRecord& meshDraw = frame[2];
    EXPECT_EQ(meshDraw.kind, DrawKind::Mesh);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the name open.
    EXPECT_EQ(meshDraw.target.rfind("render-texture:", 0), 0u) << meshDraw.target;
    EXPECT_EQ(meshDraw.shaderPath, "Test/Shader/SolidShader");
    EXPECT_EQ(meshDraw.meshName, "CaptureQuad");
    EXPECT_EQ(meshDraw.topology, MeshTopology::Quads);
    EXPECT_EQ(meshDraw.vertexCount, 4);
    EXPECT_EQ(meshDraw.model, Mat4::Translation(0.5f, 0, 0));
    ASSERT_NE(meshDraw.Property("Amount"), nullptr);
    // 0.75 was current at SetPass; 0.25 was set after it but before the draw, so a capture that
    // read the material at draw time would fail here.
    EXPECT_EQ(meshDraw.Property("Amount")->value[0], 0.75f) << "the values the pass was set with";
    ASSERT_NE(meshDraw.Property("Color"), nullptr);
    EXPECT_EQ(meshDraw.Property("Color")->kind, PropertyKind::Color);
    EXPECT_EQ(meshDraw.Property("Color")->value[1], 1.0f);
    // A name the material does not have gives a null pointer, which is why the lookups above are
    // asserted before they are read.
    EXPECT_EQ(meshDraw.Property("Missing"), nullptr);

    const DrawRecord& immediate = frame[3];
    EXPECT_EQ(immediate.kind, DrawKind::Immediate);
    EXPECT_EQ(immediate.target, "screen");
    EXPECT_EQ(immediate.primitive, Immediate::Primitive::Quads);
    ASSERT_EQ(immediate.vertices.size(), 4u);
    EXPECT_EQ(immediate.vertices[3].position, (Vec3{1, 1, 0}));
    EXPECT_EQ(immediate.vertices[3].uv, (Vec2{0.5f, 1}));
    EXPECT_EQ(immediate.vertices[3].color, (ColorF{1, 0, 0, 1}));
}

TEST(Capture, TheJsonNamesEachDrawAndItsValues) {
    // Parsing throws on malformed text, so this line alone already fails the test if the output is
    // not valid JSON.
    const nlohmann::json json = nlohmann::json::parse(Capture::ToJson(CaptureOneOfEach("JsonQuad")));
    ASSERT_TRUE(json.is_array());
    ASSERT_EQ(json.size(), 4u);
    EXPECT_EQ(json[0]["kind"], "gui-texture");
    EXPECT_EQ(json[0]["texture"], "builtin:white");
    EXPECT_EQ(json[0]["screenRect"]["width"], 30.0);
    EXPECT_EQ(json[1]["kind"], "gui-label");
    EXPECT_EQ(json[1]["text"], "12.5");
    EXPECT_EQ(json[1]["style"]["alignment"], "middle-right");
    EXPECT_EQ(json[2]["kind"], "mesh");
    EXPECT_EQ(json[2]["mesh"], "JsonQuad");
    EXPECT_EQ(json[2]["topology"], "quads");
    // Properties form a list, not an object keyed by name, so their order counts: Amount first,
    // then Color. A float is written as a plain number and a colour as four.
    EXPECT_EQ(json[2]["properties"][0]["name"], "Amount");
    EXPECT_EQ(json[2]["properties"][0]["value"], 0.75);
    EXPECT_EQ(json[2]["properties"][1]["value"], nlohmann::json({0.0, 1.0, 0.0, 1.0}));
    // The matrix is a flat list of 16 numbers, column by column, so the x translation of 0.5
    // stands at index 12.
    EXPECT_EQ(json[2]["model"][12], 0.5);
    EXPECT_EQ(json[3]["kind"], "immediate");
    EXPECT_EQ(json[3]["primitive"], "quads");
    EXPECT_EQ(json[3]["vertices"].size(), 4u);
}

TEST(Capture, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    Capture::SetEnabled(true);
    RenderTest::Paint([] {
        // The byte 0xff cannot occur in UTF-8. The literal is split after it because a hex escape
        // takes in as many hex digits as follow, and the 2 would become part of it.
        Gui::Label({0, 0, 500, 100},
                   "1\xff"
                   "2",
                   TextStyle());
    });
    const nlohmann::json json = nlohmann::json::parse(Capture::ToJson(Capture::LastFrame()));
    ASSERT_EQ(json.size(), 1u);
    // The bad byte alone is replaced, by U+FFFD (EF BF BD in UTF-8), and the characters on both
    // sides survive.
    EXPECT_EQ(json[0]["text"],
              "1\xef\xbf\xbd"
              "2");
}

TEST(Capture, NothingIsRecordedWhileDisabled) {
    // The switch is shared by the whole process and other tests turn it on, so it is set here, not
    // assumed.
    Capture::SetEnabled(false);
    RenderTest::Paint([] { Gui::DrawTexture({0, 0, 10, 10}, Gui::WhiteTexture()); });
    EXPECT_TRUE(Capture::CurrentFrame().empty());
}

TEST(Stats, CountsRealLoadsNotCacheHits) {
    RenderTest::Screen();
    RenderTest::FixtureRoot fixtures;
    const std::string path = "Test/Shader/ImmediateShader";
    // The counters run on for the whole process, so the test compares differences, not totals.
    const int before = Stats::ShaderLoads(path);
    const int materialsBefore = Stats::MaterialCreations(path);
    const Shader first = Shader::Find(path);
    const Shader again = Shader::Find(path);
    EXPECT_EQ(first.impl(), again.impl());
    // One load if this test is the first to ask for the shader, none if an earlier one left it
    // cached; two would mean the second Find loaded it again.
    EXPECT_LE(Stats::ShaderLoads(path) - before, 1);
    Material a(first), b(first);
    // Materials are not shared as shaders are: two made from one shader count as two.
    EXPECT_EQ(Stats::MaterialCreations(path), materialsBefore + 2);
    const int meshesBefore = Stats::MeshBuilds("StatsMesh");
    // The mesh is not kept, as its creation alone must raise the count under its name.
    Mesh::Create("StatsMesh");
    EXPECT_EQ(Stats::MeshBuilds("StatsMesh"), meshesBefore + 1);
}
