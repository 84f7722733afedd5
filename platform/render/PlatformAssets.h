#pragma once
// Finding asset files for the renderer's loaders.
#include <optional>
#include <string>

namespace Platform {

// Resources::Resolve, except that the platform's own resources (the area
// "Platform/": GUI shader, font) fall back to the folder the platform was
// built with when the assets root points elsewhere, as tests and tools do.
// A failed load, remembered so that it is reported once: it is tried again
// only under a new GL context or another assets root.
struct LoadFailure {
    int generation = -1;
    std::string root;

    void Remember();
    bool Applies() const;
};

std::optional<std::string> ResolveAsset(const std::string& resourcePath, const std::string& extension,
                                        std::string* error);

}  // namespace Platform
