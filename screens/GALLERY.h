#pragma once
// A showcase of the drawing library: discs, outlines, rings, a polygon,
// rectangles and rounded rectangles in several colours, some translucent, on a
// dark background.
#include <vector>

#include "platform/core/Mesh.h"
#include "platform/core/Scene.h"
#include "platform/core/Types.h"

namespace Calculator {

class GALLERY : public Platform::Behaviour {
public:
    void OnGUI() override;

private:
    // A five-pointed star with a light centre, built at the first repaint
    // (and again if its GPU copy was lost).
    Platform::Mesh StarMesh;
};

// Both galleries' dark background.
constexpr Platform::ColorF kGalleryBackground{0.06f, 0.07f, 0.11f, 1};

// The rim of a star with `points` tips at `tipRadius`, the first straight up,
// going clockwise, and notches at `notchRadius` between them.
std::vector<Platform::Vec2> StarRim(int points, float tipRadius, float notchRadius);

// Makes GALLERY available to scene files.
void RegisterGalleryScreen();

}  // namespace Calculator
