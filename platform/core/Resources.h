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
// contains "..", a backslash or a NUL, or names no existing file.
std::optional<std::string> Resolve(const std::string& resourcePath, const std::string& extension,
                                   std::string* error = nullptr);

// Whole-file read; nothing on failure.
std::optional<std::string> ReadFile(const std::string& filePath);
}  // namespace Resources

}  // namespace Platform
