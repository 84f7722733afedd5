// A shader file that would expand far past what any shader needs, drawn for
// real: it is refused at the line that crossed a bound, and the shape is not
// drawn, while the same file within the bounds draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "RenderFixtures.h"
#include "platform/core/Capture.h"
#include "platform/core/Graphics.h"
#include "platform/core/Material.h"
#include "platform/core/Mesh.h"

using namespace Platform;
using TestSupport::Rgba;

namespace {

namespace fs = std::filesystem;

// The render fixtures' includes with shader files written here, as the assets folder.
class ShaderFolder {
public:
    ShaderFolder() : previous_(Resources::Root()) {
        root_ = fs::temp_directory_path() / ("shader_bounds_test_" + std::to_string(getpid()));
        fs::create_directories(root_ / "Test" / "Shader");
        const fs::path fixtures = fs::path(__FILE__).parent_path() / "fixtures" / "render" / "Test" / "Shader";
        for (const char* include : {"ModelVertex.glslinc", "GreenFragment.glslinc"})
            fs::copy_file(fixtures / include, root_ / "Test" / "Shader" / include,
                          fs::copy_options::overwrite_existing);
        Resources::SetRoot(root_.string());
    }
    ~ShaderFolder() {
        Resources::SetRoot(previous_);
        fs::remove_all(root_);
    }
    // Writes Test/Shader/NAME.glsl: `beforeVertex` (GLSL), then `vertexIncludes`
    // copies of the include line of the vertex stage that places the mesh.
    void WriteShader(const std::string& name, int vertexIncludes, const std::string& beforeVertex = "") const {
        std::ofstream file(root_ / "Test" / "Shader" / (name + ".glsl"));
        file << "#blend off\n#vertex\n" << beforeVertex;
        for (int i = 0; i < vertexIncludes; ++i) file << "#include Test/Shader/ModelVertex\n";
        file << "#fragment\n#include Test/Shader/GreenFragment\n";
    }

private:
    std::string previous_;
    fs::path root_;
};

}  // namespace

TEST(ShaderBounds, AnAmplifyingShaderIsRefusedAtItsLineAndItsShapeIsNotDrawn) {
    RenderTest::Screen();
    ShaderFolder folder;
    folder.WriteShader("OnceShader", 1);
    folder.WriteShader("AmplifyingShader", 10000);
    // 40 levels, each calling the one below twice: a trillion copies once inlined.
    std::string doubling = "float F0(float x) { return x; }\n";
    for (int i = 1; i <= 40; ++i)
        doubling += "float F" + std::to_string(i) + "(float x) { return F" + std::to_string(i - 1) + "(x) + F" +
                    std::to_string(i - 1) + "(x); }\n";
    folder.WriteShader("DoublingShader", 1, doubling + "float Unused() { return F40(1.0); }\n");
    Mesh square = Mesh::Create("BoundsSquare");
    square.SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    square.SetIndices({0, 1, 2, 3}, MeshTopology::Quads);
    const Mat4 centre = Mat4::Scale(0.25f, 0.25f, 1);

    struct Case {
        const char* shader;
        std::string error;  // "" when it draws
        long greenPixels;
    };
    const long squarePixels = (RenderTest::kScreenWidth / 4) * (RenderTest::kScreenHeight / 4);
    const Case cases[] = {
        {"OnceShader", "", squarePixels},
        {"AmplifyingShader",
         "AmplifyingShader.glsl:4: #include Test/Shader/ModelVertex: already included in this stage", 0},
        {"DoublingShader", "DoublingShader.glsl:2: #vertex: function F", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        RenderTest::LogRecorder log;
        Material material(Shader::Find(std::string("Test/Shader/") + c.shader));
        Capture::SetEnabled(true);
        const auto frame = RenderTest::Paint([&] {
            material.SetPass(0);
            Graphics::DrawMeshNow(square, centre);
        });
        Capture::SetEnabled(false);
        EXPECT_NEAR(TestSupport::CountNear(frame.pixels, Rgba{0, 255, 0, 255}, 2), c.greenPixels, squarePixels / 50);
        ASSERT_EQ(Capture::LastFrame().size(), 1u);
        EXPECT_EQ(Capture::LastFrame()[0].skipped, !c.error.empty());
        if (c.error.empty()) {
            EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        } else {
            ASSERT_EQ(log.errors.size(), 1u);
            EXPECT_NE(log.errors[0].find(c.error), std::string::npos) << log.errors[0];
        }
    }
}
