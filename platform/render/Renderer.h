#pragma once
// The GL renderer shared by every backend. It owns the screen framebuffer
// (the phone screen, drawn offscreen and presented by the backend, or the
// context's own framebuffer when that is the phone screen) and every GPU
// object that textures, meshes, shaders and materials hold.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace Platform {
namespace Render {

// Needs a current GL context. Creates the screen framebuffer of that size,
// or, with `onDefaultFramebuffer`, draws into the context's own framebuffer
// (already of that size) so that nothing has to be copied to show a frame.
// Initialized() is false from ContextLost until ContextRestored.
// Every setting below is at its default afterwards.
bool Init(int screenWidth, int screenHeight, std::string& error, bool onDefaultFramebuffer = false);
// Frees every GPU object while the context is still current; handles made
// under it then test false.
void Shutdown();
bool Initialized();
// The renderer as Init leaves it, on the context and screen it has: every GPU
// object made before is gone (its handles test false, caches load again),
// submission and batching are at their defaults and the load counters
// (Stats) at 0. Tests start from here. False, with why, when it was never
// started or the screen framebuffer cannot be made again.
bool Reset(std::string& error);

// Gives the screen a new size between frames: the screen framebuffer is made
// again at that size (its picture is gone), or, on the context's own
// framebuffer, the backend has already resized it. False, with why, keeps
// the old size and framebuffer.
bool Resize(int screenWidth, int screenHeight, std::string& error);

unsigned ScreenFramebuffer();
int ScreenWidth();
int ScreenHeight();
// The largest texture side the GL can make (GL_MAX_TEXTURE_SIZE), read at Init.
int MaxTextureSize();

// Binds the screen framebuffer, clears it, resets the GUI tint to white and
// starts the frame capture; EndFrame finishes the capture.
void BeginFrame(const ColorF& clear);
void EndFrame();

// The screen framebuffer as RGBA bytes, top row first.
std::vector<uint8_t> ReadScreenPixels();

// Context loss, as browsers (WebGL contextlost / contextrestored) and driver
// resets report it. ContextLost: the GL objects are already gone; they are
// forgotten without any GL call on them, and Session::Step draws no frame
// until ContextRestored. ContextRestored: a new context is current; the
// screen framebuffer and every GPU object (textures from their kept texels,
// shader programs, mesh buffers, render targets, cleared) are made again, so
// every handle, material and screen goes on as before. False, with why, when
// the screen framebuffer cannot be made (the context then counts as lost).
void ContextLost();
bool ContextRestored(std::string& error);
bool ContextIsLost();
// Tests: frees every GL object as a lost context would, then recovers as
// ContextLost and ContextRestored do.
void LoseContext();
// With submission off, draws do all their CPU work (state, uniforms, capture)
// but issue no GL draw calls or uploads: benchmarks measure the CPU cost apart
// from the driver this way.
void SetSubmission(bool enabled);
bool SubmissionEnabled();
// With batching on (the default), neighbouring draws of one shader, state,
// geometry and textures go to the GL as one instanced draw; off, each draw is
// its own GL draw with the shader's plain program, as a reference that the
// pictures are the same. Init turns it off when TOLVAN_NO_BATCHING is set.
void SetBatching(bool enabled);
bool BatchingEnabled();
// Sends the draws still waiting to be joined, as EndFrame does: for code
// that waits on the GL (glFinish) in the middle of a frame.
void FlushDraws();
// GL draw calls made since the process started, for tests and benchmarks.
long GlDrawCalls();

// One per renderer start: bumped by Init. GPU objects made under an older
// one are gone; a lost and restored context keeps the generation, and every
// handle made under it works again.
int Generation();

}  // namespace Render
}  // namespace Platform
