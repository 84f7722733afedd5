#pragma once
// What the renderer's loaders share about failed loads.
#include <memory>
#include <string>

#include "platform/render/Renderer.h"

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

// One resource path's loaded object, or the load that failed.
template <class Impl>
struct CachedLoad {
    std::shared_ptr<Impl> object;
    LoadFailure failure;

    // The object, unless there is none alive (nor one waiting for its lost
    // context to come back): then what `load` gives (null after it reported
    // why), or null at once while an earlier failure still applies.
    template <class Load>
    std::shared_ptr<Impl> Get(const std::string& assetsRoot, const Load& load) {
        if (object && (object->Alive() || Render::ContextIsLost())) return object;
        if (failure.Applies(assetsRoot)) return nullptr;
        object = load();
        if (!object) failure.Remember(assetsRoot);
        return object;
    }
};

}  // namespace Platform
