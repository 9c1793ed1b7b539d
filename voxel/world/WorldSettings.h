#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "voxel/model/ModelDefinition.h"
#include "voxel/types/VoxelType.h"

namespace Voxel {

struct FogSettings {
    float fogDistance = 150.0f;
    float fogFallOff = 0.8f;
    glm::vec4 fogColor{0.72f, 0.82f, 0.95f, 1.0f};
    // The renderer's global fog parameters: (f², d² - f², 0, 0) with f = fall-off · d.
    glm::vec4 globalFogParameters{0.0f};

    // Sets distance d and the parameters from the fall-off.
    void SetDistance(float d) {
        fogDistance = d;
        const float f = fogFallOff * d;
        globalFogParameters = {f * f, d * d - f * f, 0.0f, 0.0f};
    }
};

// The engine's record of the player: reach and damage of hits, and the item in hand.
struct VoxelPlayerRecord {
    float hitRange = 5.0f;
    int hitDamage = 255;
    int hitDamageRadius = 1;  // 1: the voxel hit alone; larger: cells nearer than this also take damage
    const VoxelType* selectedItem = nullptr;
    int selectedItemCount = 0;

    // Takes one of the selected item; false when none is left.
    bool ConsumeItem() {
        if (!selectedItem || selectedItemCount <= 0) return false;
        if (--selectedItemCount == 0) selectedItem = nullptr;
        return true;
    }
};

// The highlight box drawn around the targeted voxel: the filled part of its
// cell, from partBottom to partTop in cell units (a half slab fills half).
struct VoxelHighlightState {
    bool visible = false;
    glm::ivec3 cell{0};
    glm::vec4 color{1.0f};
    float edgeWidth = 10.0f;
    float partBottom = 0.0f;
    float partTop = 1.0f;

    // World centre and size of the box.
    [[nodiscard]] glm::dvec3 Centre() const {
        return glm::dvec3(cell) + glm::dvec3(0.5, 0.5 * (static_cast<double>(partBottom) + partTop), 0.5);
    }
    [[nodiscard]] glm::vec3 Size() const { return {1.0f, partTop - partBottom, 1.0f}; }
};

// A model shown as a translucent outline (the building preview).
struct ModelOutline {
    bool visible = false;
    const ModelDefinition* model = nullptr;
    glm::dvec3 position{0.0};    // world position of the model's cell (0, 0, 0) corner
    float rotationDegrees = 0.0f;  // about the vertical axis
};

}  // namespace Voxel
