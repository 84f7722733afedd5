// Compiling the shaders ahead of their first use: which files it finds, and
// that after it a screen's first draws build no shader.
#include "platform/runtime/ShaderWarmup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Capture.h"
#include "platform/core/Material.h"
#include "platform/core/Resources.h"
#include "support/TestSupport.h"

using namespace Platform;

namespace {

namespace fs = std::filesystem;

TEST(ShaderWarmup, FindsTheShaderFileOfEachAreasShaderFolderOnly) {
    const fs::path root = fs::path(testing::TempDir()) / "shader-warmup-assets";
    fs::remove_all(root);
    for (const char* file : {"Intro/Shader/SunShader.glsl", "Gfx/Shader/LineShader.glsl", "Gfx/Shader/Samples.glslinc",
                             "Gfx/Texture/LineTexture.png", "Gfx/Shader/Old/OldShader.glsl", "UI/Shaders/X.glsl"}) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << "#vertex\n";
    }
    std::ofstream(root / "Loose.glsl") << "#vertex\n";
    EXPECT_EQ(ShaderResourcePaths(root.string()),
              (std::vector<std::string>{"Gfx/Shader/LineShader", "Intro/Shader/SunShader"}));
    EXPECT_TRUE(ShaderResourcePaths((root / "missing").string()).empty());
    fs::remove_all(root);
}

// The app's own assets: every shader compiles during the warm-up, once, and
// a later use (a screen's first draw) finds it built.
TEST(ShaderWarmup, WarmsEveryShaderOfTheAppOnceSoThatFirstUsesBuildNone) {
    TestSupport::FreshRenderer(64, 64);
    Stats::Reset();
    const std::vector<std::string> paths = ShaderResourcePaths(Resources::Root());
    for (const char* used : {"Intro/Shader/SunShader", "Gfx/Shader/CircleFillShader", "Gfx/Shader/CircleBarShader",
                             "Gfx/Shader/CircleShader", "UI/Shader/MaskShader"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), used), paths.end()) << used << " is not warmed";

    TestSupport::LogRecorder log;
    ShaderWarmup warmup(paths);
    int warmed = 0;
    while (warmup.WarmNext()) ++warmed;
    EXPECT_EQ(warmed, static_cast<int>(paths.size()));
    EXPECT_TRUE(warmup.Done());
    EXPECT_TRUE(log.errors.empty()) << log.AllErrors();
    for (const std::string& path : paths) {
        EXPECT_TRUE(Shader::Find(path)) << path;
        EXPECT_EQ(Stats::ShaderLoads(path), 1) << path << ": built again at its first use";
    }
}

}  // namespace
