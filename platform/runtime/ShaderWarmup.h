#pragma once
// Compiles the app's shaders ahead of their first use, one a frame while the
// app waits (the start view): a browser holds the page's thread for the
// compile checks of a shader built on first use, which would stall the
// first frames of the scene that draws it.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// The resource paths ("Area/Shader/NameShader") of the shader files in the
// Shader folder of each area under `assetsRoot`, sorted; none for a root
// that cannot be read.
std::vector<std::string> ShaderResourcePaths(const std::string& assetsRoot);

class ShaderWarmup {
public:
    explicit ShaderWarmup(std::vector<std::string> paths) : paths_(std::move(paths)) {}
    // Loads the next shader into the shaders' cache (a shader already there
    // costs nothing); false once every one has been.
    bool WarmNext();
    bool Done() const { return next_ == paths_.size(); }

private:
    std::vector<std::string> paths_;
    std::size_t next_ = 0;
};

}  // namespace Platform
