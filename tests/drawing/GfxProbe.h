#pragma once
// Test access to GFX's private unit-mesh builders and slots.
#include "drawing/GFX.h"

namespace Velko {

struct GfxProbe {
    static Mesh CircleMesh() { return GFX::CreateCircleMesh(); }
    static Mesh CircleFillMesh() { return GFX::CreateCircleFillMesh(); }
    static Mesh CircleBarMesh() { return GFX::CreateCircleBarMesh(); }

    // Which slots hold a live resource.
    struct Slots {
        bool material, clearMaterial, circleMaterial, circleBarMaterial, circleFillMaterial, polygonMaterial;
        bool circleMesh, circleBarMesh, circleFillMesh;
        bool operator==(const Slots& other) const {
            return material == other.material && clearMaterial == other.clearMaterial &&
                   circleMaterial == other.circleMaterial && circleBarMaterial == other.circleBarMaterial &&
                   circleFillMaterial == other.circleFillMaterial && polygonMaterial == other.polygonMaterial &&
                   circleMesh == other.circleMesh && circleBarMesh == other.circleBarMesh &&
                   circleFillMesh == other.circleFillMesh;
        }
    };

    static Slots Filled() {
        return {static_cast<bool>(GFX::Material),          static_cast<bool>(GFX::ClearMaterial),
                static_cast<bool>(GFX::CircleMaterial),    static_cast<bool>(GFX::CircleBarMaterial),
                static_cast<bool>(GFX::CircleFillMaterial), static_cast<bool>(GFX::PolygonMaterial),
                static_cast<bool>(GFX::CircleMesh),        static_cast<bool>(GFX::CircleBarMesh),
                static_cast<bool>(GFX::CircleFillMesh)};
    }

    // Back to the state at process start, as if nothing had been drawn yet.
    static void EmptySlots() {
        for (Platform::Material* slot : {&GFX::Material, &GFX::ClearMaterial, &GFX::CircleMaterial,
                                         &GFX::CircleBarMaterial, &GFX::CircleFillMaterial, &GFX::PolygonMaterial}) {
            *slot = Platform::Material();
        }
        for (Mesh* slot : {&GFX::CircleMesh, &GFX::CircleBarMesh, &GFX::CircleFillMesh}) *slot = Mesh();
    }
};

}  // namespace Velko
