#include "platform/render/PlatformAssets.h"

#include "platform/core/Resources.h"
#include "platform/render/Renderer.h"

namespace Platform {

void LoadFailure::Remember() {
    // Nothing loads while the context is lost; that is no failure of the file.
    if (Render::ContextIsLost()) return;
    generation = Render::Generation();
    root = Resources::Root();
}

bool LoadFailure::Applies() const { return generation == Render::Generation() && root == Resources::Root(); }

}  // namespace Platform
