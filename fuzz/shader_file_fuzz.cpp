// Shader files: sections, render-state lines and the sources the compiler gets.
#include "FuzzSupport.h"
#include "platform/render/ShaderFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Fuzz::SilenceLog();
    std::string error;
    const auto file = Platform::ParseShaderFile(Fuzz::Text(data, size), "fuzz.glsl", error);
    if (file) {
        Platform::CompilableSource(file->vertexSource, file->vertexFirstLine);
        Platform::CompilableSource(file->fragmentSource, file->fragmentFirstLine);
    }
    return 0;
}
