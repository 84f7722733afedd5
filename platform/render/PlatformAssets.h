#pragma once
// What the renderer's loaders share about failed loads.
#include <string>

namespace Platform {

// A failed load, remembered so that it is reported once: it is tried again
// only under a new GL context or another assets root. The loader names the
// root it resolved against, so the renderer needs no resource lookup of its own.
struct LoadFailure {
    int generation = -1;
    std::string root;

    void Remember(const std::string& assetsRoot);
    bool Applies(const std::string& assetsRoot) const;
};

}  // namespace Platform
