// Shader files as the renderer batches them: the instanced form made from
// whatever stages a file parses into.
#include "FuzzSupport.h"
#include "platform/render/BatchedShader.h"
#include "platform/render/ShaderFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Fuzz::SilenceLog();
    std::string error;
    // Every include names a uniform and a function, so included uniforms are batched too.
    const Platform::ShaderIncludeReader readInclude = [](const std::string&, std::size_t, std::string&) {
        return std::optional<std::string>("uniform vec2 Shared;\nfloat Half(float x) { return x * 0.5; }\n");
    };
    const auto file = Platform::ParseShaderFile(Fuzz::Text(data, size), "fuzz.glsl", error, readInclude);
    if (!file) return 0;
    std::string reason;
    const auto batched = Platform::BatchShaderSource(file->vertexSource, file->fragmentSource, file->vertexFirstLine,
                                                     file->fragmentFirstLine, reason);
    if (batched) {
        // Every uniform lies inside the record.
        for (const Platform::BatchedUniform& uniform : batched->uniforms)
            if (uniform.offset < 0 || uniform.offset + uniform.components > batched->RecordFloats()) __builtin_trap();
    }
    return 0;
}
