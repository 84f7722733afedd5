/*
 * Keeps the renderer's life cycle and its screen framebuffer, and passes the rest on to the draw
 * batch, the pipeline and the GPU object registry. One static state record holds the screen's size
 * and GL objects, the generation and two flags, started and lost, which decide what each call may
 * do. Init comes first; a frame then runs from BeginFrame to EndFrame. Wherever the screen is
 * replaced or read, or a frame ends, waiting draws are flushed first, and where the context goes
 * away they are discarded instead.
 */
#include "platform/render/Renderer.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/Capture.h"
#include "platform/core/Gui.h"
#include "platform/core/Log.h"
#include "platform/render/DrawBatch.h"
#include "platform/render/GpuCommands.h"
#include "platform/render/GpuResident.h"
#include "platform/render/Pipeline.h"
#include "platform/render/RenderTarget.h"

namespace Platform {
namespace Render {
namespace {

// The state behind every function here. `initialized` stays true while the context is lost, so a
// renderer can be started and lost at once; Shutdown clears both flags but leaves the size, the
// generation and the texture limit.
struct RendererState {
    bool initialized = false;
    bool lost = false;
    // Starts at 1 and only grows, so the -1 of a fresh LoadFailure matches no generation.
    int generation = 1;
    FramebufferObjects screen;  // all zero when the screen is the default framebuffer
    bool screenIsDefault = false;
    int screenWidth = 0;
    int screenHeight = 0;
    int maxTextureSize = 0;
};
RendererState renderer;
// Set in the environment, each draw goes alone (Render::SetBatching).
constexpr const char* kNoBatchingVariable = "TOLVAN_NO_BATCHING";

}  // namespace

// Starts the renderer, or starts it again: a running one is shut down first, even when the new
// size is then refused. The settings are put back before the screen framebuffer is made, and the
// pipeline's frame state comes last.
bool Init(int width, int height, std::string& error, bool onDefaultFramebuffer) {
    if (renderer.initialized) Shutdown();
    if (width <= 0 || height <= 0) {
        error = "screen size " + std::to_string(width) + "x" + std::to_string(height) + " is not positive";
        return false;
    }
    // A new context: whatever was made before belongs to another one.
    ++renderer.generation;
    renderer.initialized = true;
    renderer.screenWidth = width;
    renderer.screenHeight = height;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &renderer.maxTextureSize);
    renderer.screenIsDefault = onDefaultFramebuffer;
    renderer.screen = FramebufferObjects();
    // Every module of the renderer as at its start.
    DrawBatch::Discard();
    // Lets Gpu send the waiting draws itself through this callback, without depending on the batch
    // code.
    Gpu::SetPendingDrawFlush(&DrawBatch::Flush);
    Pipeline::SetBatching(std::getenv(kNoBatchingVariable) == nullptr);
    Gpu::SetSubmission(true);  // which also forgets the GL state cache
    if (!renderer.screenIsDefault && !CreateFramebuffer(width, height, renderer.screen, error)) {
        // With the flag taken back, Resize, Reset and Shutdown treat the renderer as not started,
        // and the next Init does not shut anything down first.
        renderer.initialized = false;
        return false;
    }
    Pipeline::BeginFrame();
    return true;
}

// Checks everything that can be refused before touching any state. An unchanged size returns true
// at once, so the picture on the screen survives it.
bool Resize(int width, int height, std::string& error) {
    if (!renderer.initialized || renderer.lost) {
        error = "the renderer has no context to resize in";
        return false;
    }
    if (width <= 0 || height <= 0) {
        error = "screen size " + std::to_string(width) + "x" + std::to_string(height) + " is not positive";
        return false;
    }
    if (width == renderer.screenWidth && height == renderer.screenHeight) return true;
    if (width > renderer.maxTextureSize || height > renderer.maxTextureSize) {
        error = "screen size " + std::to_string(width) + "x" + std::to_string(height) + " is above the GL's limit of " +
                std::to_string(renderer.maxTextureSize);
        return false;
    }
    // Draws still waiting belong to the old framebuffer and size, so they go out before either
    // changes.
    DrawBatch::Flush();
    if (!renderer.screenIsDefault) {
        FramebufferObjects resized;
        // The new framebuffer is made while the old one still exists; if that fails, the old one
        // and its size stay in use.
        if (!CreateFramebuffer(width, height, resized, error)) return false;
        Gpu::Delete(Gpu::ObjectKind::Framebuffer, renderer.screen.framebuffer);
        Gpu::Delete(Gpu::ObjectKind::Renderbuffer, renderer.screen.depthBuffer);
        Gpu::Delete(Gpu::ObjectKind::Texture, renderer.screen.colorTexture);
        renderer.screen = resized;
    }
    renderer.screenWidth = width;
    renderer.screenHeight = height;
    // What the cache remembers was set under the old framebuffer and size; this also covers the
    // default framebuffer, for which nothing was made above.
    Gpu::InvalidateStateCache();
    return true;
}

// Waiting draws are dropped, not sent, since the objects they use are about to go. After a loss
// the GL objects are already gone, so DeleteAll is left out and only the records are forgotten. A
// second call does nothing.
void Shutdown() {
    if (!renderer.initialized) return;
    DrawBatch::Discard();
    if (!renderer.lost) Gpu::DeleteAll();
    Gpu::ForgetAll();
    renderer.screen = FramebufferObjects();
    renderer.initialized = false;
    renderer.lost = false;
}

bool Reset(std::string& error) {
    if (!renderer.initialized) {
        error = "the renderer is not started";
        return false;
    }
    Stats::Reset();
    // Init finds the renderer started, so it runs Shutdown and bumps the generation, which also
    // ends every remembered LoadFailure.
    return Init(renderer.screenWidth, renderer.screenHeight, error, renderer.screenIsDefault);
}

// Differs from the raw flag, which stays true during a loss so that ContextRestored, Reset and
// Shutdown still work then.
bool Initialized() { return renderer.initialized && !renderer.lost; }

unsigned ScreenFramebuffer() { return renderer.screen.framebuffer; }

int ScreenWidth() { return renderer.screenWidth; }

int ScreenHeight() { return renderer.screenHeight; }

int MaxTextureSize() { return renderer.maxTextureSize; }

void BeginFrame(const ColorF& clear) {
    // Backends and read-backs bind GL state of their own between frames.
    Gpu::InvalidateStateCache();
    Pipeline::BeginFrame();
    Gpu::BindFramebuffer(renderer.screen.framebuffer, renderer.screenWidth, renderer.screenHeight);
    Gpu::Clear(clear.r, clear.g, clear.b, clear.a);
    Gui::SetColor({1, 1, 1, 1});
    Capture::BeginFrame();
}

// Waiting draws go out while the frame's target and its capture are still open; only then does the
// target return to the screen.
void EndFrame() {
    DrawBatch::Flush();
    Pipeline::SetTarget(nullptr);
    Capture::EndFrame();
}

// Gives an empty vector when the renderer is not started. The row size is widened before
// multiplying, so a large screen does not overflow int.
std::vector<uint8_t> ReadScreenPixels() {
    std::vector<uint8_t> pixels;
    if (!renderer.initialized) return pixels;
    const std::size_t rowBytes = static_cast<std::size_t>(renderer.screenWidth) * 4;
    pixels.resize(rowBytes * static_cast<std::size_t>(renderer.screenHeight));
    DrawBatch::Flush();
    glBindFramebuffer(GL_FRAMEBUFFER, renderer.screen.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, renderer.screenWidth, renderer.screenHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Gpu::InvalidateStateCache();
    // GL gives the bottom row first.
    std::vector<uint8_t> row(rowBytes);
    // Swaps rows from both ends towards the middle: with 5 rows, 0 and 4, then 1 and 3, while row
    // 2 stays where it is.
    for (int top = 0, bottom = renderer.screenHeight - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels.data() + static_cast<std::size_t>(top) * rowBytes;
        uint8_t* b = pixels.data() + static_cast<std::size_t>(bottom) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return pixels;
}

// A repeated report does nothing. The framebuffer names are zeroed because they mean nothing in
// the next context; the size is kept, as ContextRestored makes the screen again from it.
void ContextLost() {
    if (!renderer.initialized || renderer.lost) return;
    renderer.lost = true;
    DrawBatch::Discard();
    Gpu::ForgetAll();
    GpuResidents::ForgetAll();
    renderer.screen = FramebufferObjects();
}

bool ContextRestored(std::string& error) {
    if (!renderer.initialized) {
        error = "the renderer is not started";
        return false;
    }
    if (!renderer.lost) return true;
    Gpu::InvalidateStateCache();
    // On failure `lost` is still true, so the renderer stays out of use and a later call can try
    // again.
    if (!renderer.screenIsDefault &&
        !CreateFramebuffer(renderer.screenWidth, renderer.screenHeight, renderer.screen, error))
        return false;
    renderer.lost = false;
    Pipeline::BeginFrame();
    // What cannot be made again is reported and stays dark; the rest draws.
    for (const std::string& failure : GpuResidents::RemakeAll()) Log::Error("after a lost GL context: " + failure);
    return true;
}

bool ContextIsLost() { return renderer.lost; }

// The context is really still there, so its objects are deleted first; ContextLost then only
// forgets them, and would otherwise leak them.
void LoseContext() {
    if (!renderer.initialized) return;
    Gpu::DeleteAll();
    ContextLost();
    std::string error;
    if (!ContextRestored(error)) Log::Error("Renderer: after a lost context: " + error);
}

void SetSubmission(bool enabled) { Gpu::SetSubmission(enabled); }

bool SubmissionEnabled() { return Gpu::Submitting(); }

void SetBatching(bool enabled) { Pipeline::SetBatching(enabled); }

bool BatchingEnabled() { return Pipeline::Batching(); }

void FlushDraws() { DrawBatch::Flush(); }

long GlDrawCalls() { return Gpu::DrawCalls(); }

int Generation() { return renderer.generation; }

}  // namespace Render
}  // namespace Platform
