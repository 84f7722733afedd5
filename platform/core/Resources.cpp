/*
 * Turns resource paths into files under an assets folder and reads them. Resolve first refuses
 * malformed paths by their text, then looks under the current root, and for the platform's own
 * area also under the shipped folder. Read chains Resolve and ReadFile and passes on the first
 * error. The root is process-wide state, chosen at first use from the environment or the shipped
 * folder and replaced by SetRoot, so a lookup made before SetRoot uses the default.
 */
#include "platform/core/Resources.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

namespace Platform {
namespace Resources {
namespace {

constexpr const char* kAssetsEnvironmentVariable = "TOLVAN_ASSETS";

// "FOLDER/NAME", with one separator between them.
std::string Joined(const std::string& folder, const std::string& name) {
    // An empty folder adds no separator, which would turn a relative name into an absolute one.
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// `path` made absolute against the working folder, its "." and ".." steps and
// repeated separators taken out. Written out here rather than with the
// standard library's file system code, which costs the web page kilobytes.
std::string AbsoluteNormal(const std::string& path) {
    // Works on the text alone and does not follow symbolic links: "/usr/bin/../share//x" becomes
    // "/usr/share/x".
    std::string absolute = path;
    if (path.empty() || path[0] != '/') {
        char here[PATH_MAX];
        if (getcwd(here, sizeof(here))) absolute = Joined(here, path);
    }
    std::vector<std::string> steps;
    for (std::size_t start = 0; start <= absolute.size();) {
        std::size_t end = absolute.find('/', start);
        if (end == std::string::npos) end = absolute.size();
        const std::string step = absolute.substr(start, end - start);
        if (step == "..") {
            // A ".." at the top has nothing to remove and is dropped, so "/../a" gives "/a".
            if (!steps.empty()) steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        start = end + 1;
    }
    std::string normal;
    for (const std::string& step : steps) normal += "/" + step;
    return normal.empty() ? "/" : normal;
}

// An installed program's assets are beside it (<prefix>/bin/.. /share/...);
// a program in the build tree reads the source tree's.
const std::string& ShippedRoot() {
    // Worked out once and kept for the life of the process.
    static const std::string root = [] {
        char program[PATH_MAX];
        const ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
        if (length > 0) {
            // readlink does not end its result with a NUL, so the string is built from the
            // returned length.
            const std::string programPath(program, static_cast<std::size_t>(length));
            // The folder part keeps its final slash, so Joined adds no second one.
            const std::string installed =
                Joined(programPath.substr(0, programPath.rfind('/') + 1), PLATFORM_INSTALLED_ASSETS);
            if (FileIO::IsFolder(installed)) return AbsoluteNormal(installed);
        }
        return std::string(PLATFORM_DEFAULT_ASSETS);
    }();
    return root;
}

std::string& RootStorage() {
    // The environment is read at the first call only; later changes to the variable have no
    // effect. An empty value counts as unset.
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
        // Compares whole components: "a/../b" is refused while "a..b/c" is allowed. The min turns
        // npos into the end of the text, so the last component is checked as well.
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
    // The refusal comes before any file is touched and covers both folders tried below.
    const std::string refusal = RefusalReason(resourcePath);
    if (!refusal.empty()) {
        if (error) *error = refusal;
        return std::nullopt;
    }
    const std::string file = Joined(Root(), resourcePath + extension);
    if (FileIO::IsRegularFile(file)) return file;
    // The current root wins, so a file there replaces the shipped one of the same name. rfind from
    // position 0 tests for a prefix only.
    if (resourcePath.rfind(kPlatformArea, 0) == 0) {
        const std::string shipped = Joined(ShippedRoot(), resourcePath + extension);
        if (FileIO::IsRegularFile(shipped)) return shipped;
    }
    if (error)
        *error = "no file for resource '" + Log::Excerpt(resourcePath) + "' (looked for " +
                 Log::Excerpt(AbsoluteNormal(file), Log::kPathExcerptLength) + ")";
    return std::nullopt;
}

std::optional<std::string> ReadFile(const std::string& filePath, std::string* error, std::size_t maxBytes) {
    return FileIO::ReadFile(filePath, maxBytes, error);
}

std::optional<File> Read(const std::string& resourcePath, const std::string& extension, std::size_t maxBytes,
                         std::string& error) {
    // `error` is filled by whichever step fails, and the size limit applies to the file Resolve
    // picked.
    auto path = Resolve(resourcePath, extension, &error);
    if (!path) return std::nullopt;
    auto bytes = ReadFile(*path, &error, maxBytes);
    if (!bytes) return std::nullopt;
    return File{std::move(*path), std::move(*bytes)};
}

}  // namespace Resources
}  // namespace Platform
