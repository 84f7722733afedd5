#pragma once
// Resource paths ("Area/Kind/NameKind") map to files under the assets folder.
#include <optional>
#include <string>

namespace Platform {

namespace Resources {
// The assets folder; set by the runner (--assets, or next to the executable).
void SetRoot(const std::string& assetsDirectory);
const std::string& Root();

// The file for `resourcePath` with `extension` (".png", ".glsl", ".ogg"), or
// nothing, with the reason in `error`, for a path that is empty, absolute,
// contains "..", a backslash or a NUL, or names no existing file. Every
// lookup goes through here: the platform's own resources (the area
// "Platform/": GUI shader) fall back to the folder the platform was built
// with when the assets root points elsewhere, as tests and tools do, after
// the same refusal checks.
std::optional<std::string> Resolve(const std::string& resourcePath, const std::string& extension,
                                   std::string* error = nullptr);

// No asset comes near this; a larger file is refused before it is read.
constexpr std::size_t kMaxFileBytes = 64u << 20;
// Whole-file read of at most `maxBytes`; nothing on failure, with why in `error`.
std::optional<std::string> ReadFile(const std::string& filePath, std::string* error = nullptr,
                                    std::size_t maxBytes = kMaxFileBytes);

// A resource's file (as Resolve finds it) and its bytes (as ReadFile reads
// them); nothing, with why in `error`, when either fails.
struct File {
    std::string path;
    std::string bytes;
};
std::optional<File> Read(const std::string& resourcePath, const std::string& extension, std::size_t maxBytes,
                         std::string& error);
}  // namespace Resources

}  // namespace Platform
