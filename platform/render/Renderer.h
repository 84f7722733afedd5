#pragma once
// The GL renderer shared by every backend. It owns the screen framebuffer
// (the phone screen, drawn offscreen and presented by the backend, or the
// context's own framebuffer when that is the phone screen) and every GPU
// object that textures, meshes, shaders and materials hold.
#include <cstdint>
#include <string>
#include <vector>

#include "../core/Types.h"

namespace Platform {
namespace Render {

// Needs a current GL context. Creates the screen framebuffer of that size,
// or, with `onDefaultFramebuffer`, draws into the context's own framebuffer
// (already of that size) so that nothing has to be copied to show a frame.
bool Init(int screenWidth, int screenHeight, std::string& error, bool onDefaultFramebuffer = false);
// Frees every GPU object while the context is still current; handles made
// under it then test false.
void Shutdown();
bool Initialized();

unsigned ScreenFramebuffer();
int ScreenWidth();
int ScreenHeight();

// Binds the screen framebuffer, clears it, resets the GUI tint to white and
// starts the frame capture; EndFrame finishes the capture.
void BeginFrame(const ColorF& clear);
void EndFrame();

// The screen framebuffer as RGBA bytes, top row first.
std::vector<uint8_t> ReadScreenPixels();

// Frees every GPU object, as if the context had been lost: all handles then
// test false until they are made again. An offscreen screen framebuffer is
// remade.
void LoseContext();
// With submission off, draws do all their CPU work (state, uniforms, capture)
// but issue no GL draw calls or uploads: benchmarks measure the CPU cost apart
// from the driver this way.
void SetSubmission(bool enabled);
bool SubmissionEnabled();

// One per GL context: bumped by Init and LoseContext. GPU objects made under
// an older one are gone.
int Generation();

}  // namespace Render
}  // namespace Platform
