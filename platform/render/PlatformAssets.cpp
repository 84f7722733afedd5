#include "platform/render/PlatformAssets.h"

#include <filesystem>

#include "platform/core/Resources.h"
#include "platform/render/Renderer.h"

namespace Platform {
namespace {
const std::string kPlatformArea = "Platform/";
}

void LoadFailure::Remember() {
    generation = Render::Generation();
    root = Resources::Root();
}

bool LoadFailure::Applies() const { return generation == Render::Generation() && root == Resources::Root(); }

std::optional<std::string> ResolveAsset(const std::string& resourcePath, const std::string& extension,
                                        std::string* error) {
    auto file = Resources::Resolve(resourcePath, extension, error);
    if (file || resourcePath.rfind(kPlatformArea, 0) != 0) return file;
    const std::filesystem::path shipped = std::filesystem::path(PLATFORM_DEFAULT_ASSETS) / (resourcePath + extension);
    std::error_code ignored;
    if (std::filesystem::is_regular_file(shipped, ignored)) return shipped.string();
    return std::nullopt;
}

}  // namespace Platform
