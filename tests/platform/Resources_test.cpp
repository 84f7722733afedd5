/*
 * Checks how resource names become file paths under a process-wide root, and which names are
 * refused. Tests that need known contents build a temporary root holding a single three-byte file,
 * so a lookup of another name can succeed only through the fallback for the platform's own area.
 * The root is shared state: the default-root test passes only while no temporary root is in force,
 * so each one must be undone when its test ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

using namespace Platform;

namespace {

// Points the resource root at a fresh folder for one test, then restores it.
class ScopedRoot {
public:
    // The old root is saved before SetRoot replaces it. The object's address goes into the folder
    // name, so two live instances in one process can't share a folder.
    ScopedRoot() : previous_(Resources::Root()) {
        folder_ = std::filesystem::temp_directory_path() /
                  ("resources_test_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(folder_ / "UI" / "Texture");
        // The unnamed stream closes at the end of this statement, so all three bytes are written
        // before a test reads them.
        std::ofstream(folder_ / "UI" / "Texture" / "KeyTexture.png") << "png";
        Resources::SetRoot(folder_.string());
    }
    ~ScopedRoot() {
        // Restored first, so the root doesn't name a deleted folder.
        Resources::SetRoot(previous_);
        std::filesystem::remove_all(folder_);
    }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::string previous_;
    std::filesystem::path folder_;
};

}  // namespace

TEST(Resources, RootDefaultsToTheAssetsEnvironmentVariable) {
    const char* fromEnvironment = std::getenv("TOLVAN_ASSETS");
    // Stops the test here, as comparing a string with a null pointer below would be undefined.
    ASSERT_NE(fromEnvironment, nullptr) << "the test runner sets TOLVAN_ASSETS";
    EXPECT_EQ(Resources::Root(), fromEnvironment);
}

TEST(Resources, ResolvesAnExistingFileUnderTheRoot) {
    ScopedRoot root;
    std::string error;
    const auto file = Resources::Resolve("UI/Texture/KeyTexture", ".png", &error);
    ASSERT_TRUE(file) << error;
    // Compares file identity rather than spelling, so a temp path reached through a symlink still
    // matches.
    EXPECT_TRUE(std::filesystem::equivalent(*file, root.Folder() / "UI/Texture/KeyTexture.png"));
    EXPECT_EQ(Resources::ReadFile(*file), std::string("png"));
    EXPECT_FALSE(Resources::ReadFile(*file, &error, 2)) << "larger than its cap";
    EXPECT_EQ(error, *file + ": the file has 3 bytes, more than the 2 allowed");
}

TEST(Resources, RefusesPathsThatCouldLeaveTheRootOrAreMalformed) {
    ScopedRoot root;
    struct Case {
        std::string path;
        std::string expectedError;
    };
    // The strings with a NUL give their length, since a plain literal would end at it: 14
    // characters, the NUL and 7 more make 22.
    const Case cases[] = {
        {"", "resource path is empty"},
        {"/etc/passwd", "resource path '/etc/passwd' is absolute"},
        {"../secret", "resource path '../secret' contains a '..' component"},
        {"UI/../../secret", "resource path 'UI/../../secret' contains a '..' component"},
        {"UI/Texture/..", "resource path 'UI/Texture/..' contains a '..' component"},
        {"UI\\Texture\\KeyTexture", "resource path 'UI\\Texture\\KeyTexture' contains a backslash"},
        {std::string("UI/Texture/Key\0Texture", 22), "contains a NUL character"},
        // The platform's own area falls back to the shipped assets only after the same checks.
        {"Platform/../UI/Texture/AlphaGreenTexture", "contains a '..' component"},
        {std::string("Platform/Shader/GuiShader\0.png", 30), "contains a NUL character"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the previous one can't satisfy the search.
        std::string error;
        EXPECT_FALSE(Resources::Resolve(c.path, ".png", &error)) << c.path;
        EXPECT_NE(error.find(c.expectedError), std::string::npos) << "path '" << c.path << "' gave: " << error;
    }
    std::string error;
    EXPECT_FALSE(Resources::Resolve("UI/Texture/..KeyTexture", ".png", &error));
    // rfind from position 0 matches only at the start, which shows the name passed the path checks
    // and failed at the lookup.
    EXPECT_EQ(error.rfind("no file for resource", 0), 0u) << "'..' inside a name is no parent folder: " << error;
}

TEST(Resources, ThePlatformsOwnAreaFallsBackToTheShippedAssets) {
    ScopedRoot root;
    std::string error;
    const auto shader = Resources::Resolve("Platform/Shader/GuiShader", ".glsl", &error);
    ASSERT_TRUE(shader) << error;
    // The test runner's assets folder is the one the platform was built with.
    EXPECT_EQ(*shader, std::string(std::getenv("TOLVAN_ASSETS")) + "/Platform/Shader/GuiShader.glsl");
    EXPECT_FALSE(Resources::Resolve("UI/Texture/AlphaGreenTexture", ".png", &error)) << "only that area falls back";
}

TEST(Resources, MissingFileNamesTheResourceAndWhereItLooked) {
    ScopedRoot root;
    std::string error;
    EXPECT_FALSE(Resources::Resolve("UI/Texture/GoneTexture", ".png", &error));
    const std::string looked = (root.Folder() / "UI/Texture/GoneTexture.png").lexically_normal().string();
    EXPECT_EQ(error, "no file for resource 'UI/Texture/GoneTexture' (looked for " + looked + ")");
    // A folder is not a resource file.
    EXPECT_FALSE(Resources::Resolve("UI/Texture", "", &error));
    EXPECT_FALSE(Resources::ReadFile((root.Folder() / "nothing.txt").string()));
}
