#pragma once
// Everything that holds GL objects for a handle (textures, shaders, meshes,
// render targets, the draw path's streaming buffer) is a resident: when the
// context is lost it forgets its GL names, and when a new context comes it
// makes them again from what it keeps on the processor, so handles stay valid.
#include <string>
#include <vector>

namespace Platform {

class GpuResident {
public:
    GpuResident();
    GpuResident(const GpuResident&);
    GpuResident& operator=(const GpuResident&) = default;
    virtual ~GpuResident();

    // The context is gone: drop the GL names without calling GL on them.
    virtual void ForgetGpuObjects() = 0;
    // A new context is current: make the GL objects again. False, with why,
    // when one cannot be made; the resident then stays without it.
    virtual bool RemakeGpuObjects(std::string& error) = 0;
};

namespace GpuResidents {
void ForgetAll();
// Every resident made under the current renderer; the errors of those that
// could not be made again.
std::vector<std::string> RemakeAll();
}  // namespace GpuResidents

}  // namespace Platform
