#pragma once
// Test access to the rectangle shapes' private unit-mesh builders and slots.
#include "drawing/GFX.h"

namespace Velko {

struct GfxRectangleProbe {
    static Mesh RectangleMesh() { return GFX::CreateRectangleMesh(); }
    static Mesh RectangleArcMesh() { return GFX::CreateRectangleArcMesh(); }

    // Which of the slots the rectangle shapes use hold a live resource.
    struct Slots {
        bool material, rectangleMaterial, rectangleArcMaterial, rectangleMesh, rectangleArcMesh;
        bool operator==(const Slots& other) const {
            return material == other.material && rectangleMaterial == other.rectangleMaterial &&
                   rectangleArcMaterial == other.rectangleArcMaterial && rectangleMesh == other.rectangleMesh &&
                   rectangleArcMesh == other.rectangleArcMesh;
        }
    };

    static Slots Filled() {
        return {static_cast<bool>(GFX::Material), static_cast<bool>(GFX::RectangleMaterial),
                static_cast<bool>(GFX::RectangleArcMaterial), static_cast<bool>(GFX::RectangleMesh),
                static_cast<bool>(GFX::RectangleArcMesh)};
    }

    static void EmptySlots() {
        GFX::RectangleMaterial = Platform::Material();
        GFX::RectangleArcMaterial = Platform::Material();
        GFX::RectangleMesh = Mesh();
        GFX::RectangleArcMesh = Mesh();
    }

    // The general material that every immediate-mode fill shares.
    static Platform::Material& FillMaterial() { return GFX::Material; }
};

}  // namespace Velko
