#include "platform/render/GpuResident.h"

#include <algorithm>

namespace Platform {
namespace {

// Static caches release residents while the process exits, after this
// file's statics would be gone, so the list is never destroyed.
std::vector<GpuResident*>& Residents() {
    static auto* residents = new std::vector<GpuResident*>();
    return *residents;
}

}  // namespace

GpuResident::GpuResident() { Residents().push_back(this); }

GpuResident::GpuResident(const GpuResident&) : GpuResident() {}

GpuResident::~GpuResident() {
    auto& residents = Residents();
    const auto found = std::find(residents.begin(), residents.end(), this);
    if (found == residents.end()) return;
    *found = residents.back();
    residents.pop_back();
}

namespace GpuResidents {

void ForgetAll() {
    for (GpuResident* resident : Residents()) resident->ForgetGpuObjects();
}

std::vector<std::string> RemakeAll() {
    std::vector<std::string> errors;
    // A copy: remaking may make residents of its own (a render target's colour texture).
    const std::vector<GpuResident*> residents = Residents();
    for (GpuResident* resident : residents) {
        std::string error;
        if (!resident->RemakeGpuObjects(error)) errors.push_back(error);
    }
    return errors;
}

}  // namespace GpuResidents
}  // namespace Platform
