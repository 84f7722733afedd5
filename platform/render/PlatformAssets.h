#pragma once
// What the renderer's loaders share about failed loads.
#include <string>

namespace Platform {

// A failed load, remembered so that it is reported once: it is tried again
// only under a new GL context or another assets root.
struct LoadFailure {
    int generation = -1;
    std::string root;

    void Remember();
    bool Applies() const;
};

}  // namespace Platform
