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

bool initialized = false;
bool lost = false;
int generation = 1;
FramebufferObjects screen;  // all zero when the screen is the default framebuffer
bool screenIsDefault = false;
int screenWidth = 0;
int screenHeight = 0;
int maxTextureSize = 0;
// Set in the environment, each draw goes alone (Render::SetBatching).
constexpr const char* kNoBatchingVariable = "TOLVAN_NO_BATCHING";

}  // namespace

bool Init(int width, int height, std::string& error, bool onDefaultFramebuffer) {
    if (initialized) Shutdown();
    if (width <= 0 || height <= 0) {
        error = "screen size " + std::to_string(width) + "x" + std::to_string(height) + " is not positive";
        return false;
    }
    // A new context: whatever was made before belongs to another one.
    ++generation;
    initialized = true;
    screenWidth = width;
    screenHeight = height;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    screenIsDefault = onDefaultFramebuffer;
    screen = FramebufferObjects();
    DrawBatch::Discard();
    Gpu::SetPendingDrawFlush(&DrawBatch::Flush);
    Pipeline::SetBatching(std::getenv(kNoBatchingVariable) == nullptr);
    Gpu::InvalidateStateCache();
    if (!screenIsDefault && !CreateFramebuffer(width, height, screen, error)) {
        initialized = false;
        return false;
    }
    Pipeline::BeginFrame();
    return true;
}

bool Resize(int width, int height, std::string& error) {
    if (!initialized || lost) {
        error = "the renderer has no context to resize in";
        return false;
    }
    if (width <= 0 || height <= 0) {
        error = "screen size " + std::to_string(width) + "x" + std::to_string(height) + " is not positive";
        return false;
    }
    if (width == screenWidth && height == screenHeight) return true;
    if (width > maxTextureSize || height > maxTextureSize) {
        error = "screen size " + std::to_string(width) + "x" + std::to_string(height) + " is above the GL's limit of " +
                std::to_string(maxTextureSize);
        return false;
    }
    DrawBatch::Flush();
    if (!screenIsDefault) {
        FramebufferObjects resized;
        if (!CreateFramebuffer(width, height, resized, error)) return false;
        Gpu::Delete(Gpu::ObjectKind::Framebuffer, screen.framebuffer);
        Gpu::Delete(Gpu::ObjectKind::Renderbuffer, screen.depthBuffer);
        Gpu::Delete(Gpu::ObjectKind::Texture, screen.colorTexture);
        screen = resized;
    }
    screenWidth = width;
    screenHeight = height;
    Gpu::InvalidateStateCache();
    return true;
}

void Shutdown() {
    if (!initialized) return;
    DrawBatch::Discard();
    if (!lost) Gpu::DeleteAll();
    Gpu::ForgetAll();
    screen = FramebufferObjects();
    initialized = false;
    lost = false;
}

bool Initialized() { return initialized && !lost; }

unsigned ScreenFramebuffer() { return screen.framebuffer; }

int ScreenWidth() { return screenWidth; }

int ScreenHeight() { return screenHeight; }

int MaxTextureSize() { return maxTextureSize; }

void BeginFrame(const ColorF& clear) {
    // Backends and read-backs bind GL state of their own between frames.
    Gpu::InvalidateStateCache();
    Pipeline::BeginFrame();
    Gpu::BindFramebuffer(screen.framebuffer, screenWidth, screenHeight);
    Gpu::Clear(clear.r, clear.g, clear.b, clear.a);
    Gui::SetColor({1, 1, 1, 1});
    Capture::BeginFrame();
}

void EndFrame() {
    DrawBatch::Flush();
    Pipeline::SetTarget(nullptr);
    Capture::EndFrame();
}

std::vector<uint8_t> ReadScreenPixels() {
    std::vector<uint8_t> pixels;
    if (!initialized) return pixels;
    const std::size_t rowBytes = static_cast<std::size_t>(screenWidth) * 4;
    pixels.resize(rowBytes * static_cast<std::size_t>(screenHeight));
    DrawBatch::Flush();
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screenWidth, screenHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Gpu::InvalidateStateCache();
    // GL gives the bottom row first.
    std::vector<uint8_t> row(rowBytes);
    for (int top = 0, bottom = screenHeight - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels.data() + static_cast<std::size_t>(top) * rowBytes;
        uint8_t* b = pixels.data() + static_cast<std::size_t>(bottom) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return pixels;
}

void ContextLost() {
    if (!initialized || lost) return;
    lost = true;
    DrawBatch::Discard();
    Gpu::ForgetAll();
    GpuResidents::ForgetAll();
    screen = FramebufferObjects();
}

bool ContextRestored(std::string& error) {
    if (!initialized) {
        error = "the renderer is not started";
        return false;
    }
    if (!lost) return true;
    Gpu::InvalidateStateCache();
    if (!screenIsDefault && !CreateFramebuffer(screenWidth, screenHeight, screen, error)) return false;
    lost = false;
    Pipeline::BeginFrame();
    // What cannot be made again is reported and stays dark; the rest draws.
    for (const std::string& failure : GpuResidents::RemakeAll()) Log::Error("after a lost GL context: " + failure);
    return true;
}

bool ContextIsLost() { return lost; }

void LoseContext() {
    if (!initialized) return;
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

int Generation() { return generation; }

}  // namespace Render
}  // namespace Platform
