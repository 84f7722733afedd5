/*
 * Decides frame by frame whether drawing reaches the GPU and the screen, by comparing each frame's
 * recorded draws with those last presented. Submits must come before a frame's draws and Finish
 * after them, since Finish relies on the choice Submits stored.
 */
#include "platform/runtime/IdleFrames.h"

#include <algorithm>

namespace Platform {
namespace {

bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.alignment == b.alignment && a.fontSize == b.fontSize && a.textColor == b.textColor &&
           a.clipping == b.clipping;
}

bool SameProperty(const CapturedProperty& a, const CapturedProperty& b) {
    return a.name == b.name && a.kind == b.kind && a.value == b.value && a.texturePath == b.texturePath;
}

bool SameVertex(const CapturedVertex& a, const CapturedVertex& b) {
    return a.position == b.position && a.uv == b.uv && a.color == b.color;
}

bool SameDraw(const DrawRecord& a, const DrawRecord& b) {
    // The four-iterator std::equal also compares lengths, so lists of different sizes differ and
    // neither is read past its end.
    return a.kind == b.kind && a.skipped == b.skipped && a.target == b.target && a.texturePath == b.texturePath &&
           a.screenRect == b.screenRect && a.uv == b.uv && a.tint == b.tint && a.text == b.text &&
           SameStyle(a.style, b.style) && a.shaderPath == b.shaderPath && a.meshName == b.meshName &&
           a.topology == b.topology && a.vertexCount == b.vertexCount && a.model == b.model &&
           a.primitive == b.primitive &&
           std::equal(a.properties.begin(), a.properties.end(), b.properties.begin(), b.properties.end(),
                      SameProperty) &&
           std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(), b.vertices.end(), SameVertex);
}

}  // namespace

bool SameDraws(const std::vector<DrawRecord>& a, const std::vector<DrawRecord>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameDraw);
}

bool IdleFrames::Submits(bool wake) {
    // Until a first picture has been shown there is nothing to keep, so the frame is drawn in
    // full.
    submitting_ = wake || !resting_ || !haveShown_;
    return submitting_;
}

bool IdleFrames::Finish(const std::vector<DrawRecord>& drawn) {
    // Compared before shown_ is replaced, and updated for unsubmitted frames too: a difference
    // clears resting_, which makes the next Submits return true.
    resting_ = haveShown_ && SameDraws(drawn, shown_);
    if (!submitting_) return false;  // a change seen here is drawn by the next frame
    shown_ = drawn;
    haveShown_ = true;
    return true;
}

}  // namespace Platform
