// Shader files: sections, render-state lines and the sources the compiler gets.
#include "FuzzSupport.h"
#include "platform/render/ShaderFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Fuzz::SilenceLog();
    std::string error;
    // Every include gives the same piece of GLSL, large enough that a few
    // distinct includes reach the cap on the expanded source.
    static const std::string kIncludeText = [] {
        std::string text;
        while (text.size() < Platform::kMaxShaderSourceBytes / 5) text += "float Shared(float x) { return x; }\n";
        return text;
    }();
    const Platform::ShaderIncludeReader readInclude = [](const std::string&, std::size_t maxBytes, std::string& error) {
        if (kIncludeText.size() > maxBytes) {
            error = "too large";
            return std::optional<std::string>();
        }
        return std::optional<std::string>(kIncludeText);
    };
    const auto file = Platform::ParseShaderFile(Fuzz::Text(data, size), "fuzz.glsl", error, readInclude);
    if (file) {
        Platform::CompilableSource(file->vertexSource, file->vertexFirstLine);
        Platform::CompilableSource(file->fragmentSource, file->fragmentFirstLine);
    }
    return 0;
}
