#pragma once
// A showcase of the drawing library: discs, outlines, rings, a polygon,
// rectangles and rounded rectangles in several colours, some translucent, on a
// dark background.
#include "platform/core/Mesh.h"
#include "platform/core/Scene.h"

namespace Calculator {

class GALLERY : public Platform::Behaviour {
public:
    void OnGUI() override;

private:
    // A five-pointed star with a light centre, built at the first repaint
    // (and again if its GPU copy was lost).
    Platform::Mesh StarMesh;
};

// Makes GALLERY available to scene files.
void RegisterGalleryScreen();

}  // namespace Calculator
