#pragma once
// A showcase of the UI helpers: the four digit-strip number styles, the
// zero-padded form, and a picture seen through a star and a round mask.
#include "platform/core/Scene.h"
#include "platform/core/Texture.h"
#include "platform/core/Types.h"

namespace Calculator {

class UI_GALLERY : public Platform::Behaviour {
public:
    void OnGUI() override;

    // Where the page puts things, in canvas units; tests look at them.
    static constexpr Platform::RectF kBigNumberArea{-30, 110, 90, 135};  // digits start one cell right
    static constexpr Platform::RectF kNumberArea{6, 325, 54, 81};
    static constexpr Platform::RectF kPaddedArea{60, 495, 54, 81};
    static constexpr Platform::RectF kBlackNumberArea{6, 710, 54, 81};
    static constexpr Platform::RectF kRedNumberArea{6, 880, 54, 81};
    static constexpr Platform::RectF kStarPicture{60, 1075, 420, 354};  // square on a 9:16 screen
    static constexpr Platform::RectF kRoundPicture{520, 1075, 420, 354};
    static constexpr int kBigNumber = 31415;
    static constexpr int kNumber = 1234567890;
    static constexpr int kPaddedNumber = 42;
    static constexpr int kPaddedDigits = 6;
    static constexpr int kBlackNumber = 987654321;
    static constexpr int kRedNumber = 2026;

private:
    // Made at the first repaint (and again if their GPU copies were lost).
    Platform::Texture Picture;
    Platform::Texture StarMask;
    Platform::Texture RoundMask;
};

// Makes UI_GALLERY available to scene files.
void RegisterUIGalleryScreen();

}  // namespace Calculator
