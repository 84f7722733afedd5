#include "platform/render/PlatformAssets.h"

#include "platform/render/Renderer.h"

namespace Platform {

void LoadFailure::Remember(const std::string& assetsRoot) {
    // Nothing loads while the context is lost; that is no failure of the file.
    if (Render::ContextIsLost()) return;
    generation = Render::Generation();
    root = assetsRoot;
}

bool LoadFailure::Applies(const std::string& assetsRoot) const {
    return generation == Render::Generation() && root == assetsRoot;
}

}  // namespace Platform
