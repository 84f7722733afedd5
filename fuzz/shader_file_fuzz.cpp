// Shader files: sections, render-state lines and the sources the compiler gets.
#include "FuzzSupport.h"
#include "platform/render/ShaderFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Fuzz::SilenceLog();
    std::string error;
    // Every include names the same small piece of GLSL, so the include path is taken too.
    const Platform::ShaderIncludeReader readInclude = [](const std::string&, std::string&) {
        return std::optional<std::string>("float Shared(float x) { return x; }\n");
    };
    const auto file = Platform::ParseShaderFile(Fuzz::Text(data, size), "fuzz.glsl", error, readInclude);
    if (file) {
        Platform::CompilableSource(file->vertexSource, file->vertexFirstLine);
        Platform::CompilableSource(file->fragmentSource, file->fragmentFirstLine);
    }
    return 0;
}
