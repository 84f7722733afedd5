#include "platform/core/Accessibility.h"

#include <algorithm>

#include "platform/core/Capture.h"

namespace Platform {
namespace {

// The regions published: this frame's and the last finished one's.
struct RegionsState {
    std::vector<AccessibleRegion> building;   // this frame's, while it paints
    std::vector<AccessibleRegion> published;  // the last finished frame's
};
RegionsState regions;

}  // namespace

void Accessibility::Publish(AccessibleRegion region) {
    Capture::RecordRegion(region);
    regions.building.push_back(std::move(region));
}

void Accessibility::BeginFrame() { regions.building.clear(); }

void Accessibility::EndFrame() {
    regions.published.swap(regions.building);
    regions.building.clear();
}

const std::vector<AccessibleRegion>& Accessibility::Regions() { return regions.published; }

const AccessibleRegion* Accessibility::CopyableRegion() {
    const auto found = std::find_if(regions.published.begin(), regions.published.end(),
                                    [](const AccessibleRegion& region) { return region.copyable; });
    return found == regions.published.end() ? nullptr : &*found;
}

}  // namespace Platform
