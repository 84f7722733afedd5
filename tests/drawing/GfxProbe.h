/*
 * Opens GFX's private static members to the drawing tests, which the language allows only if GFX
 * names this struct a friend. A test can build a unit mesh directly, take a snapshot of which
 * slots are filled, or reset the slots. A first-use check runs in the order reset, draw, snapshot,
 * compare. The slots are statics shared by the whole process, so what one test draws stays visible
 * to the next until they are emptied.
 */
#pragma once
// Test access to GFX's private unit-mesh builders and slots.
#include "drawing/GFX.h"

namespace Velko {

struct GfxProbe {
    static Mesh CircleMesh() { return GFX::CreateCircleMesh(); }
    static Mesh CircleFillMesh() { return GFX::CreateCircleFillMesh(); }
    static Mesh CircleBarMesh() { return GFX::CreateCircleBarMesh(); }
    static Mesh LineMesh() { return GFX::CreateLineMesh(); }
    static Mesh CircleSliceMesh() { return GFX::CreateCircleSliceMesh(); }
    static Mesh RotatorMesh() { return GFX::CreateRotatorMesh(); }

    // Which slots hold a live resource.
    struct Slots {
        // Snapshots are written as positional lists, so the order of these members is part of the
        // contract. The later members default to false, so a list of nine values still describes a
        // state without line, slice or rotator resources.
        bool material, clearMaterial, circleMaterial, circleBarMaterial, circleFillMaterial, polygonMaterial;
        bool circleMesh, circleBarMesh, circleFillMesh;
        bool lineMaterial = false, circleSliceMaterial = false, rotatorMaterial = false;
        bool lineMesh = false, circleSliceMesh = false, rotatorMesh = false;
        // Compares field by field; a slot added to the struct but not here could differ without
        // failing a test.
        bool operator==(const Slots& other) const {
            return material == other.material && clearMaterial == other.clearMaterial &&
                   circleMaterial == other.circleMaterial && circleBarMaterial == other.circleBarMaterial &&
                   circleFillMaterial == other.circleFillMaterial && polygonMaterial == other.polygonMaterial &&
                   circleMesh == other.circleMesh && circleBarMesh == other.circleBarMesh &&
                   circleFillMesh == other.circleFillMesh && lineMaterial == other.lineMaterial &&
                   circleSliceMaterial == other.circleSliceMaterial && rotatorMaterial == other.rotatorMaterial &&
                   lineMesh == other.lineMesh && circleSliceMesh == other.circleSliceMesh &&
                   rotatorMesh == other.rotatorMesh;
        }
    };

    static Slots Filled() {
        // Same order as the members of Slots. All are bool, so two swapped entries would still
        // compile.
        return {static_cast<bool>(GFX::Material),
                static_cast<bool>(GFX::ClearMaterial),
                static_cast<bool>(GFX::CircleMaterial),
                static_cast<bool>(GFX::CircleBarMaterial),
                static_cast<bool>(GFX::CircleFillMaterial),
                static_cast<bool>(GFX::PolygonMaterial),
                static_cast<bool>(GFX::CircleMesh),
                static_cast<bool>(GFX::CircleBarMesh),
                static_cast<bool>(GFX::CircleFillMesh),
                static_cast<bool>(GFX::LineMaterial),
                static_cast<bool>(GFX::CircleSliceMaterial),
                static_cast<bool>(GFX::RotatorMaterial),
                static_cast<bool>(GFX::LineMesh),
                static_cast<bool>(GFX::CircleSliceMesh),
                static_cast<bool>(GFX::RotatorMesh)};
    }

    // Back to the state at process start, as if nothing had been drawn yet.
    static void EmptySlots() {
        // Loops over addresses so that the assignment empties the static itself, not a copy.
        for (Platform::Material* slot : {&GFX::Material, &GFX::ClearMaterial, &GFX::CircleMaterial,
                                         &GFX::CircleBarMaterial, &GFX::CircleFillMaterial, &GFX::PolygonMaterial,
                                         &GFX::LineMaterial, &GFX::CircleSliceMaterial, &GFX::RotatorMaterial}) {
            *slot = Platform::Material();
        }
        for (Mesh* slot : {&GFX::CircleMesh, &GFX::CircleBarMesh, &GFX::CircleFillMesh, &GFX::LineMesh,
                           &GFX::CircleSliceMesh, &GFX::RotatorMesh}) {
            *slot = Mesh();
        }
    }
};

}  // namespace Velko
