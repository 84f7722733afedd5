#pragma once
// The GL side of a shader: compiling and linking its stages, finding its
// uniforms and freeing its programs. Shader (Material.cpp) keeps the file,
// the cache and the reporting; everything it asks of GL goes through here.
#include <string>

#include "platform/render/GpuObjects.h"

namespace Platform {
namespace ShaderProgram {

// The linked program of the two stages, with every vertex input bound to its
// fixed location; 0 with why in `error`.
GLuint Link(const std::string& vertexSource, int vertexFirstLine, const std::string& fragmentSource,
            int fragmentFirstLine, std::string& error);

// Finds the built-in uniforms (the matrices, ScreenSize, DetailStep and
// DetailTurn) in the shader's program.
void LocateBuiltinUniforms(Shader::Impl& shader);

// The uniform `name` in `program`: location -1 when there is none, or when
// its GLSL type cannot hold a value of `kind`, and then `mismatch` says why.
Shader::Impl::Uniform Reflect(GLuint program, const std::string& name, PropertyKind kind, std::string& mismatch);

// Frees the shader's plain and batched programs.
void Release(Shader::Impl& shader);

}  // namespace ShaderProgram
}  // namespace Platform
