#pragma once
// Rest while the picture stands still: a frame whose recorded draws are the
// same as those of the picture on screen is neither submitted to the GPU nor
// presented, so an idle screen costs its CPU work and nothing more.
//
// Frames are compared by their recorded draws (Capture), not by pixels. A
// frame that follows one unchanged is drawn with submission off; when its
// draws then turn out to differ, the next frame is drawn in full, one frame
// late. Input wakes the loop at once, so a touch is shown in its own frame.
// Textures and meshes are compared by name: their contents are taken to stay
// as they were built.
#include <vector>

#include "platform/core/Capture.h"

namespace Platform {

// Whether two frames drew the same things in the same order with the same state.
bool SameDraws(const std::vector<DrawRecord>& a, const std::vector<DrawRecord>& b);

class IdleFrames {
public:
    // Before a frame's draws: true when they are to reach the GPU. `wake`
    // (input, a new scene, a lost picture) draws the frame in full.
    bool Submits(bool wake);
    // After them, with what the frame recorded: true when the frame is to be
    // presented; false keeps the picture on screen as it is.
    bool Finish(const std::vector<DrawRecord>& drawn);

private:
    std::vector<DrawRecord> shown_;  // the draws of the picture on screen
    bool haveShown_ = false;
    bool resting_ = false;
    bool submitting_ = true;
};

}  // namespace Platform
