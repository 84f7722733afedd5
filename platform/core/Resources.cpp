#include "Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Platform {
namespace Resources {
namespace {

constexpr const char* kAssetsEnvironmentVariable = "TOLVAN_ASSETS";

std::string& RootStorage() {
    static std::string root = [] {
        const char* fromEnvironment = std::getenv(kAssetsEnvironmentVariable);
        return std::string(fromEnvironment && *fromEnvironment ? fromEnvironment : PLATFORM_DEFAULT_ASSETS);
    }();
    return root;
}

// Why `resourcePath` may not name a file under the root, or "" when it may.
std::string RefusalReason(const std::string& resourcePath) {
    const std::string quoted = "resource path '" + resourcePath + "'";
    if (resourcePath.empty()) return "resource path is empty";
    if (resourcePath.find('\0') != std::string::npos) return quoted + " contains a NUL character";
    if (resourcePath.find('\\') != std::string::npos) return quoted + " contains a backslash";
    if (resourcePath.front() == '/') return quoted + " is absolute";
    std::istringstream components(resourcePath);
    std::string component;
    while (std::getline(components, component, '/'))
        if (component == "..") return quoted + " contains a '..' component";
    return "";
}

}  // namespace

void SetRoot(const std::string& assetsDirectory) { RootStorage() = assetsDirectory; }

const std::string& Root() { return RootStorage(); }

std::optional<std::string> Resolve(const std::string& resourcePath, const std::string& extension,
                                   std::string* error) {
    const std::string refusal = RefusalReason(resourcePath);
    if (!refusal.empty()) {
        if (error) *error = refusal;
        return std::nullopt;
    }
    const std::filesystem::path file = std::filesystem::path(Root()) / (resourcePath + extension);
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) {
        if (error)
            *error = "no file for resource '" + resourcePath + "' (looked for " +
                     std::filesystem::absolute(file, ignored).lexically_normal().string() + ")";
        return std::nullopt;
    }
    return file.string();
}

std::optional<std::string> ReadFile(const std::string& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return contents.str();
}

}  // namespace Resources
}  // namespace Platform
