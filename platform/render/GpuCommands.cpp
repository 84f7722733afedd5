/*
 * Keeps one shared record, `commands`, of what GL was last told, and uses it to drop repeated
 * state changes. A cached setter compares its request with the record, stores it, and then calls
 * GL if submission is on. Draws that a renderer holds back are sent through a callback before
 * changes that would alter what they see, and a depth clear waits in a list until ApplyRenderState
 * meets a state that tests depth. Names from Create are registered by kind, so freeing or
 * forgetting them all works from those lists. The shared record has no lock, so calls belong on
 * the thread that owns the GL context.
 */
#include "platform/render/GpuCommands.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Platform {
namespace Gpu {
namespace {

constexpr int kTextureUnits = 16;
// Zero cannot stand for "unknown", as it is a real request: no program, or the default
// framebuffer. With all bits set, a first UseProgram(0) still differs from the cache and reaches
// GL.
constexpr GLuint kUnknown = ~0u;

// What GL was last told, or would have been told with submission off. The starting values match no
// real request, so assigning a fresh StateCache makes the next setter of each kind go through.
struct StateCache {
    GLuint program = kUnknown;
    GLuint vertexArray = kUnknown;
    GLuint framebuffer = kUnknown;
    int viewportWidth = -1;
    int viewportHeight = -1;
    int activeUnit = -1;
    std::array<GLuint, kTextureUnits> textures;
    bool renderStateKnown = false;
    RenderState renderState;
    bool scissorKnown = false;
    bool scissorOn = false;
    std::array<int, 4> scissorBox{};

    StateCache() { textures.fill(kUnknown); }
};

struct GpuCommandsState {
    bool submitting = true;
    StateCache cache;
    void (*pendingDrawFlush)() = nullptr;
    long drawCalls = 0;
    // Framebuffers cleared since their depth was last used: their depth is
    // cleared only before a draw tests it, as most frames never do and a
    // software rasteriser pays for every pixel of a depth clear.
    std::vector<GLuint> depthClearsPending;
};
GpuCommandsState commands;

// Static caches elsewhere may free GL objects while the process exits, after
// this file's statics are gone, so the registry is never destroyed.
std::vector<GLuint>& Registry(ObjectKind kind) {
    // Indexed by the enum's value, from Texture at 0 to Program at 5. A new ObjectKind needs a
    // larger array, a case in Create and in DeleteName, and a place in the lists of DeleteAll and
    // ForgetAll.
    static auto* registries = new std::array<std::vector<GLuint>, 6>();
    return (*registries)[static_cast<int>(kind)];
}

void DeleteName(ObjectKind kind, GLuint name) {
    switch (kind) {
        case ObjectKind::Texture: glDeleteTextures(1, &name); break;
        case ObjectKind::Buffer: glDeleteBuffers(1, &name); break;
        case ObjectKind::VertexArray: glDeleteVertexArrays(1, &name); break;
        case ObjectKind::Framebuffer: glDeleteFramebuffers(1, &name); break;
        case ObjectKind::Renderbuffer: glDeleteRenderbuffers(1, &name); break;
        case ObjectKind::Program: glDeleteProgram(name); break;
    }
}

void ApplyBlend(const RenderState& state) {
    if (state.blend) {
        glEnable(GL_BLEND);
        // Alpha always composites "over", so what is painted over an opaque
        // screen stays opaque whatever the colour factors are.
        glBlendFuncSeparate(state.sourceFactor, state.destinationFactor, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void ApplyCull(CullMode cull) {
    if (cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}

void ForgetDepthClear(GLuint framebuffer) {
    auto& pending = commands.depthClearsPending;
    pending.erase(std::remove(pending.begin(), pending.end(), framebuffer), pending.end());
}

// The bound framebuffer's waiting depth clear, before a draw tests depth.
void ClearDepthIfPending() {
    auto& pending = commands.depthClearsPending;
    const GLuint bound = commands.cache.framebuffer;
    if (std::find(pending.begin(), pending.end(), bound) == pending.end()) return;
    ForgetDepthClear(bound);
    // glClear obeys the scissor box and the depth mask, so with either left from an earlier draw
    // some or all of the old depth would survive. The scissor stays off afterwards: a draw that
    // needs one must call EnableScissor after ApplyRenderState.
    DisableScissor();
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The depth mask belongs to the cached render state.
    commands.cache.renderStateKnown = false;
}

void ApplyDepth(DepthMode depth) {
    if (depth == DepthMode::Off) {
        glDisable(GL_DEPTH_TEST);
        // The mask stays off from here on, which is why ClearDepthIfPending has to turn it on
        // before its glClear.
        glDepthMask(GL_FALSE);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(depth == DepthMode::Less ? GL_LESS : GL_LEQUAL);
    }
}

}  // namespace

void SetSubmission(bool enabled) {
    // Set before the invalidation, so that waiting draws flushed by it already follow the new
    // setting.
    commands.submitting = enabled;
    // While off, the cache ran ahead of GL; start over so GL catches up.
    InvalidateStateCache();
}

bool Submitting() { return commands.submitting; }

void SetPendingDrawFlush(void (*flush)()) { commands.pendingDrawFlush = flush; }

void FlushPendingDraws() {
    if (commands.pendingDrawFlush) commands.pendingDrawFlush();
}

void InvalidateStateCache() {
    // Forgotten first: the waiting draws then bind all they use themselves.
    commands.cache = StateCache();
    // These draws may bind through the cached setters, so the cache can hold known values again
    // when this returns.
    FlushPendingDraws();
}

void UseProgram(GLuint program) {
    if (commands.cache.program == program) return;
    commands.cache.program = program;
    if (commands.submitting) glUseProgram(program);
}

void BindVertexArray(GLuint vertexArray) {
    if (commands.cache.vertexArray == vertexArray) return;
    commands.cache.vertexArray = vertexArray;
    if (commands.submitting) glBindVertexArray(vertexArray);
}

// `unit` indexes the cache unchecked, so it must lie between 0 and kTextureUnits - 1.
void BindTexture(int unit, GLuint texture) {
    if (commands.cache.textures[unit] == texture) return;
    commands.cache.textures[unit] = texture;
    if (!commands.submitting) return;
    // The active unit is recorded only when glActiveTexture is really called. Binding texture 7
    // and then 9 to unit 2 selects the unit once and binds twice.
    if (commands.cache.activeUnit != unit) {
        commands.cache.activeUnit = unit;
        glActiveTexture(GL_TEXTURE0 + unit);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
}

void BindFramebuffer(GLuint framebuffer, int width, int height) {
    // The size is compared along with the name because the viewport depends on it: framebuffer 3
    // at 256 by 256, asked for again at 128 by 128, goes through.
    if (commands.cache.framebuffer == framebuffer && commands.cache.viewportWidth == width &&
        commands.cache.viewportHeight == height)
        return;
    // Sent while the old target is still bound in GL and in the cache; any later and they would
    // land in the new one.
    FlushPendingDraws();
    commands.cache.framebuffer = framebuffer;
    commands.cache.viewportWidth = width;
    commands.cache.viewportHeight = height;
    if (!commands.submitting) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

void ApplyRenderState(const RenderState& state) {
    // Comes before the equality test, because a clear can be waiting although the state is
    // unchanged. When one is carried out the state becomes unknown, so all three groups below are
    // sent again.
    if (state.depth != DepthMode::Off && commands.submitting) ClearDepthIfPending();
    if (commands.cache.renderStateKnown && commands.cache.renderState == state) return;
    // Copied before it is overwritten, so that just the groups that differ are sent: going from
    // CullMode::Back to Off with blend and depth unchanged calls ApplyCull alone. When `known` is
    // false the copy says nothing about GL and the comparisons are skipped.
    const RenderState previous = commands.cache.renderState;
    const bool known = commands.cache.renderStateKnown;
    commands.cache.renderState = state;
    commands.cache.renderStateKnown = true;
    if (!commands.submitting) return;
    if (!known || previous.blend != state.blend || previous.sourceFactor != state.sourceFactor ||
        previous.destinationFactor != state.destinationFactor)
        ApplyBlend(state);
    if (!known || previous.cull != state.cull) ApplyCull(state.cull);
    if (!known || previous.depth != state.depth) ApplyDepth(state.depth);
}

void DisableScissor() {
    // An unknown scissor is not taken for off: after an invalidation glDisable is sent once more.
    if (commands.cache.scissorKnown && !commands.cache.scissorOn) return;
    commands.cache.scissorKnown = true;
    commands.cache.scissorOn = false;
    if (commands.submitting) glDisable(GL_SCISSOR_TEST);
}

void EnableScissor(int x, int y, int width, int height) {
    const std::array<int, 4> box{x, y, width, height};
    // The stored box counts only while the scissor is on. DisableScissor leaves it in place, but
    // enabling the same box afterwards still sends both calls.
    if (commands.cache.scissorKnown && commands.cache.scissorOn && commands.cache.scissorBox == box) return;
    commands.cache.scissorKnown = true;
    commands.cache.scissorOn = true;
    commands.cache.scissorBox = box;
    if (!commands.submitting) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
}

// Uniform values are not cached. GL writes them to the program in use, so UseProgram has to come
// before these setters.
void UniformFloat(GLint location, float value) {
    if (commands.submitting) glUniform1f(location, value);
}

void UniformInt(GLint location, int value) {
    if (commands.submitting) glUniform1i(location, value);
}

void UniformVec2(GLint location, float x, float y) {
    if (commands.submitting) glUniform2f(location, x, y);
}

void UniformVector(GLint location, GLenum type, const float* values) {
    if (!commands.submitting) return;
    switch (type) {
        case GL_FLOAT_VEC2: glUniform2fv(location, 1, values); break;
        case GL_FLOAT_VEC3: glUniform3fv(location, 1, values); break;
        // Types other than vec2 and vec3 end here and read four floats, so `values` must hold that
        // many.
        default: glUniform4fv(location, 1, values); break;
    }
}

void UniformMat4(GLint location, const float* columnMajor) {
    if (commands.submitting) glUniformMatrix4fv(location, 1, GL_FALSE, columnMajor);
}

bool UploadBuffer(GLenum target, GLuint buffer, std::size_t bytes, const void* data, GLenum usage) {
    if (!commands.submitting) return false;
    // Buffer bindings are not cached. A GL_ELEMENT_ARRAY_BUFFER binding is stored in the bound
    // vertex array, so the intended one must be bound before this call.
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, usage);
    return true;
}

void UpdateBufferStart(GLenum target, std::size_t bytes, const void* data) {
    // The storage is kept, so `bytes` must fit in what the buffer was given; GL rejects a larger
    // range and copies nothing.
    if (commands.submitting) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

namespace {
void ClearBuffers(GLbitfield buffers, float r, float g, float b, float a) {
    // Draws made before the clear must reach GL before it, or they would show on top of the
    // cleared picture.
    FlushPendingDraws();
    if (!commands.submitting) return;
    DisableScissor();
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!(buffers & GL_DEPTH_BUFFER_BIT)) return;
    const GLuint bound = commands.cache.framebuffer;
    auto& pending = commands.depthClearsPending;
    // One entry per framebuffer is enough: two Clear calls with no depth-tested draw between them
    // cost a single depth clear.
    if (std::find(pending.begin(), pending.end(), bound) == pending.end()) pending.push_back(bound);
    // Not knowing what is bound, a later draw could not tell whose depth waits.
    if (bound == kUnknown) ClearDepthIfPending();
}
}  // namespace

void Clear(float r, float g, float b, float a) { ClearBuffers(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, r, g, b, a); }

void ClearColor(float r, float g, float b, float a) { ClearBuffers(GL_COLOR_BUFFER_BIT, r, g, b, a); }

void DrawArrays(GLenum mode, int vertexCount) {
    ++commands.drawCalls;
    if (commands.submitting) glDrawArrays(mode, 0, vertexCount);
}

void DrawElements(GLenum mode, int indexCount) {
    ++commands.drawCalls;
    // The null pointer is a byte offset of 0 into the index buffer of the bound vertex array,
    // whose indices must be 32-bit.
    if (commands.submitting) glDrawElements(mode, indexCount, GL_UNSIGNED_INT, nullptr);
}

void DrawElementsInstanced(GLenum mode, int indexCount, int instanceCount) {
    // Counts one GL draw, however many instances it holds.
    ++commands.drawCalls;
    if (commands.submitting) glDrawElementsInstanced(mode, indexCount, GL_UNSIGNED_INT, nullptr, instanceCount);
}

long DrawCalls() { return commands.drawCalls; }

void BindUniformBlockBuffer(unsigned index, GLuint buffer) {
    // glBindBufferBase also replaces the general GL_UNIFORM_BUFFER binding, the one
    // UpdateBufferStart writes through for that target.
    if (commands.submitting) glBindBufferBase(GL_UNIFORM_BUFFER, index, buffer);
}

// Ignores the submission switch, so objects are real even while draws are not sent. A 0 from GL
// means failure and is returned without being registered.
GLuint Create(ObjectKind kind) {
    GLuint name = 0;
    switch (kind) {
        case ObjectKind::Texture: glGenTextures(1, &name); break;
        case ObjectKind::Buffer: glGenBuffers(1, &name); break;
        case ObjectKind::VertexArray: glGenVertexArrays(1, &name); break;
        case ObjectKind::Framebuffer: glGenFramebuffers(1, &name); break;
        case ObjectKind::Renderbuffer: glGenRenderbuffers(1, &name); break;
        case ObjectKind::Program: name = glCreateProgram(); break;
    }
    if (name != 0) Registry(kind).push_back(name);
    return name;
}

void Delete(ObjectKind kind, GLuint& name) {
    if (name == 0) return;
    FlushPendingDraws();
    auto& names = Registry(kind);
    auto found = std::find(names.begin(), names.end(), name);
    // A name that is not registered, as after DeleteAll, is not passed to GL. Order in the
    // registry does not matter, so the last name fills the gap and nothing has to shift.
    if (found != names.end()) {
        *found = names.back();
        names.pop_back();
        DeleteName(kind, name);
    }
    // GL may hand out the same number again, and the new framebuffer must not inherit this one's
    // waiting clear.
    if (kind == ObjectKind::Framebuffer) ForgetDepthClear(name);
    name = 0;
    // Deleting a bound object resets its binding in GL, and a reused number would look already
    // bound to the old cache.
    InvalidateStateCache();
}

void DeleteAll() {
    // Goes first, while the objects these draws use still exist. The owners' own copies of the
    // names are not set to 0 here.
    FlushPendingDraws();
    for (ObjectKind kind : {ObjectKind::Program, ObjectKind::VertexArray, ObjectKind::Buffer, ObjectKind::Framebuffer,
                            ObjectKind::Renderbuffer, ObjectKind::Texture}) {
        for (GLuint name : Registry(kind)) DeleteName(kind, name);
        Registry(kind).clear();
    }
    commands.depthClearsPending.clear();
    InvalidateStateCache();
}

void ForgetAll() {
    for (auto kind : {ObjectKind::Program, ObjectKind::VertexArray, ObjectKind::Buffer, ObjectKind::Framebuffer,
                      ObjectKind::Renderbuffer, ObjectKind::Texture})
        Registry(kind).clear();
    commands.depthClearsPending.clear();
    InvalidateStateCache();
}

}  // namespace Gpu
}  // namespace Platform
