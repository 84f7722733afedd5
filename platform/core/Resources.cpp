#include "platform/core/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

namespace Platform {
namespace Resources {
namespace {

constexpr const char* kAssetsEnvironmentVariable = "TOLVAN_ASSETS";

// An installed program's assets are beside it (<prefix>/bin/.. /share/...);
// a program in the build tree reads the source tree's.
const std::string& ShippedRoot() {
    static const std::string root = [] {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error) {
            const std::filesystem::path installed = program.parent_path() / PLATFORM_INSTALLED_ASSETS;
            if (std::filesystem::is_directory(installed, error)) return installed.lexically_normal().string();
        }
        return std::string(PLATFORM_DEFAULT_ASSETS);
    }();
    return root;
}

std::string& RootStorage() {
    static std::string root = [] {
        const char* fromEnvironment = std::getenv(kAssetsEnvironmentVariable);
        return fromEnvironment && *fromEnvironment ? std::string(fromEnvironment) : ShippedRoot();
    }();
    return root;
}

const std::string kPlatformArea = "Platform/";

// Why `resourcePath` may not name a file under the root, or "" when it may.
std::string RefusalReason(const std::string& resourcePath) {
    const std::string quoted = "resource path '" + Log::Excerpt(resourcePath) + "'";
    if (resourcePath.empty()) return "resource path is empty";
    if (resourcePath.find('\0') != std::string::npos) return quoted + " contains a NUL character";
    if (resourcePath.find('\\') != std::string::npos) return quoted + " contains a backslash";
    if (resourcePath.front() == '/') return quoted + " is absolute";
    for (std::size_t start = 0; start <= resourcePath.size();) {
        const std::size_t end = std::min(resourcePath.find('/', start), resourcePath.size());
        if (resourcePath.compare(start, end - start, "..") == 0) return quoted + " contains a '..' component";
        start = end + 1;
    }
    return "";
}

}  // namespace

void SetRoot(const std::string& assetsDirectory) { RootStorage() = assetsDirectory; }

const std::string& Root() { return RootStorage(); }

std::optional<std::string> Resolve(const std::string& resourcePath, const std::string& extension, std::string* error) {
    const std::string refusal = RefusalReason(resourcePath);
    if (!refusal.empty()) {
        if (error) *error = refusal;
        return std::nullopt;
    }
    const std::filesystem::path file = std::filesystem::path(Root()) / (resourcePath + extension);
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored)) return file.string();
    if (resourcePath.rfind(kPlatformArea, 0) == 0) {
        const std::filesystem::path shipped = std::filesystem::path(ShippedRoot()) / (resourcePath + extension);
        if (std::filesystem::is_regular_file(shipped, ignored)) return shipped.string();
    }
    if (error)
        *error = "no file for resource '" + Log::Excerpt(resourcePath) + "' (looked for " +
                 Log::Excerpt(std::filesystem::absolute(file, ignored).lexically_normal().string(),
                              Log::kPathExcerptLength) +
                 ")";
    return std::nullopt;
}

std::optional<std::string> ReadFile(const std::string& filePath, std::string* error, std::size_t maxBytes) {
    return FileIO::ReadFile(filePath, maxBytes, error);
}

std::optional<File> Read(const std::string& resourcePath, const std::string& extension, std::size_t maxBytes,
                         std::string& error) {
    auto path = Resolve(resourcePath, extension, &error);
    if (!path) return std::nullopt;
    auto bytes = ReadFile(*path, &error, maxBytes);
    if (!bytes) return std::nullopt;
    return File{std::move(*path), std::move(*bytes)};
}

}  // namespace Resources
}  // namespace Platform
