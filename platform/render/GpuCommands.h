#pragma once
// Every GL call a draw makes goes through here: state changes are cached so
// redundant ones cost nothing, and with submission off (Render::SetSubmission)
// each of these is a no-op after its bookkeeping, so benchmarks can time the
// CPU side alone. GL objects are made and freed here too, and tracked, so a
// lost context can free them all.
#include <cstddef>

#include "platform/render/GL.h"
#include "platform/render/RenderState.h"

namespace Platform {
namespace Gpu {

void SetSubmission(bool enabled);
bool Submitting();

// Forgets the cached GL state; the next call of each kind reaches GL. Code
// that binds objects directly (resource uploads, read-back) calls this after.
// Draws still waiting to be joined with their neighbours reach GL first.
void InvalidateStateCache();

// The renderer's joined draws wait until a draw that cannot join them; what
// changes GL objects or reads pixels sends them first, so that they draw with
// what was there when they were made. Delete, Clear and a change of the bound
// framebuffer send them first, InvalidateStateCache after forgetting (code
// that changes an object's contents directly sends them before); `flush` is
// the renderer's.
void SetPendingDrawFlush(void (*flush)());
void FlushPendingDraws();

void UseProgram(GLuint program);
void BindVertexArray(GLuint vertexArray);
void BindTexture(int unit, GLuint texture);
// Binds the target and sets the viewport to its size.
void BindFramebuffer(GLuint framebuffer, int width, int height);
void ApplyRenderState(const RenderState& state);
void DisableScissor();
// In GL window coordinates (origin bottom-left).
void EnableScissor(int x, int y, int width, int height);

void UniformFloat(GLint location, float value);
void UniformInt(GLint location, int value);
void UniformVec2(GLint location, float x, float y);
// The first two, three or four of `values`, as the uniform's `type` (vec2..vec4) takes.
void UniformVector(GLint location, GLenum type, const float* values);
void UniformMat4(GLint location, const float* columnMajor);

// Binds `buffer` to `target` and replaces its storage (orphaning the old one).
// Gives whether the data reached GL (false while submission is off).
bool UploadBuffer(GLenum target, GLuint buffer, std::size_t bytes, const void* data, GLenum usage);
// Replaces the first `bytes` of the buffer bound to `target`.
void UpdateBufferStart(GLenum target, std::size_t bytes, const void* data);
// Clears the bound framebuffer: its colour at once, its depth before the
// first draw into it that tests depth (most frames never do).
void Clear(float r, float g, float b, float a);
// Clears the colour of the bound framebuffer alone, its depth kept.
void ClearColor(float r, float g, float b, float a);
void DrawArrays(GLenum mode, int vertexCount);
void DrawElements(GLenum mode, int indexCount);
void DrawElementsInstanced(GLenum mode, int indexCount, int instanceCount);
// GL draws made so far (with submission off, those that would have been).
long DrawCalls();
// Binds `buffer` as the uniform block binding point `index` reads.
void BindUniformBlockBuffer(unsigned index, GLuint buffer);

enum class ObjectKind { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer, Program };
GLuint Create(ObjectKind kind);
// Frees `name` (when non-zero) and sets it to 0.
void Delete(ObjectKind kind, GLuint& name);
// Frees every GL object made through Create, as a lost context would.
void DeleteAll();
// Forgets every GL object made through Create without calling GL: after a
// lost context their names mean nothing.
void ForgetAll();

}  // namespace Gpu
}  // namespace Platform
