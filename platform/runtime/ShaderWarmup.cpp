#include "platform/runtime/ShaderWarmup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/core/Material.h"

namespace Platform {
namespace {

constexpr const char* kShaderFolder = "Shader";
constexpr const char* kShaderExtension = ".glsl";

}  // namespace

std::vector<std::string> ShaderResourcePaths(const std::string& assetsRoot) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code error;
    for (const fs::directory_entry& area : fs::directory_iterator(assetsRoot, error)) {
        std::error_code areaError;
        const fs::path folder = area.path() / kShaderFolder;
        if (!fs::is_directory(folder, areaError)) continue;
        for (const fs::directory_entry& file : fs::directory_iterator(folder, areaError)) {
            const fs::path& path = file.path();
            if (file.is_regular_file(areaError) && path.extension() == kShaderExtension)
                paths.push_back(area.path().filename().string() + "/" + kShaderFolder + "/" + path.stem().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool ShaderWarmup::WarmNext() {
    if (Done()) return false;
    Shader::Find(paths_[next_++]);
    return true;
}

}  // namespace Platform
