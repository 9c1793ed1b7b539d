#pragma once
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "game/input/InputHooks.h"

namespace Brickvale::Testing {

struct TestCharacter : InputCharacter {
    bool Interacting = false;
    bool Free = false;
    CurrentAction Action = CurrentAction::Block;
    int CameraModeChanges = 0;
    std::vector<bool> MiniMapToggles;
    int Collider = 0;

    bool IsInteracting() const override { return Interacting; }
    void SetInteracting(bool interacting) override { Interacting = interacting; }
    bool FreeMode() const override { return Free; }
    const void* OwnCollider() const override { return &Collider; }
    CurrentAction GetCurrentAction() const override { return Action; }
    void SetCurrentAction(CurrentAction action) override { Action = action; }
    void ChangeModeCamera() override { ++CameraModeChanges; }
    void ToggleMiniMap(bool open) override { MiniMapToggles.push_back(open); }
};

// A stand-in world: solid ground below y = 0, a pivot, and a record of what
// the input asked of it.
struct TestWorld : InputWorld {
    glm::dvec3 PivotPoint{0.0};
    TestCharacter Player;
    InputControllerBase* Active = nullptr;

    struct Cast {
        WorldRay Ray;
        float MaxDistance;
        float MinOpacity;
        const void* Ignored;
        std::uint32_t LayerMask;
    };
    std::vector<Cast> Casts;
    struct Highlight {
        VoxelHitInfo Hit;
        glm::vec4 Colour;
        float EdgeWidth;
    };
    std::vector<Highlight> Highlights;
    int HighlightsOff = 0;

    glm::dvec3 Pivot() const override { return PivotPoint; }
    bool RayCast(const WorldRay& ray, VoxelHitInfo& hit, float maxDistance, float minOpacity, const void* ignored,
                 std::uint32_t layerMask) override {
        Casts.push_back({ray, maxDistance, minOpacity, ignored, layerMask});
        hit = VoxelHitInfo{};
        if (ray.direction.y >= 0.0) return false;
        const double distance = -ray.origin.y / ray.direction.y;
        if (distance > maxDistance) return false;
        hit.point = ray.origin + ray.direction * distance;
        hit.voxelPosition = {static_cast<int>(std::floor(hit.point.x)), -1, static_cast<int>(std::floor(hit.point.z))};
        hit.normal = {0.0f, 1.0f, 0.0f};
        hit.distance = distance;
        hit.voxelIndex = 7;
        hit.voxelType = 1;
        return true;
    }
    void HighlightVoxel(const VoxelHitInfo& hit, glm::vec4 colour, float edgeWidth) override {
        Highlights.push_back({hit, colour, edgeWidth});
    }
    void HighlightOff() override { ++HighlightsOff; }
    InputCharacter* Character() override { return &Player; }
    InputControllerBase* input() override { return Active; }
};

}  // namespace Brickvale::Testing
