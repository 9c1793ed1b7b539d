#pragma once
#include <cmath>
#include <vector>

#include "game/input/InputHooks.h"

namespace Brickvale::Testing {

// A pinhole camera at a point, looking along +z, 90 degrees across.
struct FlatCamera : InputCamera {
    glm::vec3 Position{0.0f, 10.0f, 0.0f};
    int Width = 1280;
    int Height = 720;
    CameraRay ScreenPointToRay(glm::vec2 windowPoint) const override {
        const float focal = static_cast<float>(Width) / 2.0f;
        const glm::vec3 direction{(windowPoint.x - static_cast<float>(Width) / 2.0f) / focal,
                                  (static_cast<float>(Height) / 2.0f - windowPoint.y) / focal, 1.0f};
        return {Position, glm::normalize(direction)};
    }
};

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
    FlatCamera Camera;
    TestCharacter Player;
    InputControllerBase* Active = nullptr;
    bool HasCamera = true;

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
    InputCamera* MainCamera() override { return HasCamera ? &Camera : nullptr; }
    InputCharacter* Character() override { return &Player; }
    InputControllerBase* input() override { return Active; }
};

struct TestScreen : InputScreen {
    int Id = 0;
    explicit TestScreen(int id) : Id(id) {}
    int ID() const override { return Id; }
};

struct TestScreenStack : InputScreenStack {
    std::vector<int> Pushed;
    void PushUIToStack(int id) override { Pushed.push_back(id); }
};

}  // namespace Brickvale::Testing
