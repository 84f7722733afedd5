#include "platform/runtime/ShaderWarmup.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/FileIO.h"
#include "platform/core/Material.h"

namespace Platform {
namespace {

constexpr const char* kShaderFolder = "Shader";
constexpr const char* kShaderExtension = ".glsl";

// Calls `visit` with the name of every entry of `folder` but "." and "..";
// a folder that cannot be read has none.
template <typename Visit>
void ForEachEntry(const std::string& folder, Visit visit) {
    DIR* directory = opendir(folder.c_str());
    if (!directory) return;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") visit(name);
    }
    closedir(directory);
}

}  // namespace

std::vector<std::string> ShaderResourcePaths(const std::string& assetsRoot) {
    // Read with the C library's directory calls: the standard library's file
    // system code costs the web page several kilobytes.
    std::vector<std::string> paths;
    ForEachEntry(assetsRoot, [&](const std::string& area) {
        const std::string folder = area + "/" + kShaderFolder;
        ForEachEntry(assetsRoot + "/" + folder, [&](const std::string& file) {
            const std::size_t length = file.size(), extension = std::strlen(kShaderExtension);
            if (length > extension && file.compare(length - extension, extension, kShaderExtension) == 0 &&
                FileIO::IsRegularFile(assetsRoot + "/" + folder + "/" + file))
                paths.push_back(folder + "/" + file.substr(0, length - extension));
        });
    });
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool ShaderWarmup::WarmNext() {
    if (Done()) return false;
    Shader::Find(paths_[next_++]);
    return true;
}

}  // namespace Platform
