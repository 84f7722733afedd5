// Every shipped input the fuzzers start from loads through the app's own
// loaders without a word: bounds tight enough to refuse crafted input must
// still take every real scene, shader, picture, clip and event script.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "screens/Registration.h"
#include "platform/core/Audio.h"
#include "platform/core/Material.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneRegistry.h"
#include "platform/core/Texture.h"
#include "platform/runtime/SceneLoader.h"
#include "platform/runtime/Session.h"
#include "support/TestSupport.h"

using namespace Platform;

namespace {

namespace fs = std::filesystem;

// The resource path of each file under the assets folder with `extension`.
std::vector<std::string> ShippedResources(const std::string& extension) {
    // The loaders take paths relative to the root, with forward slashes and no extension, so
    // "UI/Shader/MaskShader.glsl" under the root comes back as "UI/Shader/MaskShader".
    const fs::path root = Resources::Root();
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            paths.push_back(fs::relative(entry.path(), root).replace_extension().generic_string());
    // Directory iteration has no set order; sorting makes loads and failures come in the same
    // order on each run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

TEST(ShippedInputs, EveryShippedInputLoadsWithoutAnError) {
    TestSupport::HeadlessSession();
    Calculator::RegisterScreenTypes();
    TestSupport::LogRecorder log;

    std::string error;
    // Scenes come from the list the app reads, not from a folder search, so a listed scene whose
    // file can't be resolved fails here.
    const auto scenes = SceneList::Read(error);
    ASSERT_TRUE(scenes) << error;
    for (const SceneEntry& scene : *scenes) {
        SCOPED_TRACE(scene.name);
        std::vector<std::string> errors;
        const auto file = Resources::Resolve("Scenes/" + scene.file, "", &error);
        ASSERT_TRUE(file) << error;
        EXPECT_TRUE(LoadSceneFile(*file, errors));
        // The message is built only when the check fails, so front() is not reached on an empty
        // vector.
        EXPECT_TRUE(errors.empty()) << errors.front();
    }

    const auto shaders = ShippedResources(".glsl");
    // Without this check, and the same one for pictures and clips, an empty search result would
    // let the loop pass with nothing loaded.
    ASSERT_FALSE(shaders.empty());
    for (const std::string& shader : shaders) EXPECT_TRUE(Shader::Find(shader)) << shader;
    const auto pictures = ShippedResources(".png");
    ASSERT_FALSE(pictures.empty());
    for (const std::string& picture : pictures) EXPECT_TRUE(Texture::Load(picture)) << picture;
    const auto clips = ShippedResources(".ogg");
    ASSERT_FALSE(clips.empty());
    for (const std::string& clip : clips) EXPECT_TRUE(AudioClip::Load(clip)) << clip;

    // The three parent_path() calls strip the file name, "screens" and "tests", so the source tree
    // must still be in place when the test runs.
    const fs::path docs = fs::path(__FILE__).parent_path().parent_path().parent_path() / "docs";
    int scripts = 0;
    for (const auto& entry : fs::directory_iterator(docs)) {
        if (entry.path().extension() != ".events") continue;
        ++scripts;
        const auto events = ReadEventScript(entry.path().string(), error);
        ASSERT_TRUE(events) << error;
        EXPECT_FALSE(events->empty()) << entry.path();
    }
    EXPECT_GT(scripts, 0) << "no event script in " << docs;
    // Catches a loader that reports success but still logs an error.
    EXPECT_EQ(log.AllErrors(), "");
}
