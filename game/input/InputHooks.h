#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Service.h"

namespace Brickvale {

class InputControllerBase;

// What the player does with the pointer (the game's shared enumeration).
enum class CurrentAction : std::int32_t { Block = 0, Build = 1, Hit = 2, PreviewBuilding = 3 };

// The voxel world's hit record, as far as the input schemes keep it.
struct VoxelHitInfo {
    glm::dvec3 point{0.0};
    glm::ivec3 voxelPosition{0};
    glm::dvec3 voxelCenter{0.0};
    glm::vec3 normal{0.0f};
    double distance = 0.0;
    int voxelIndex = -1;  // negative: no voxel was hit
    int voxelType = 0;
};

// A ray in the voxel world's own (pivot-relative) double-precision space.
struct WorldRay {
    glm::dvec3 origin{0.0};
    glm::dvec3 direction{0.0, 0.0, 1.0};
};

// A ray in scene space.
struct CameraRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// The main camera, as far as aiming needs it.
class InputCamera {
public:
    virtual ~InputCamera() = default;
    // `windowPoint` in window pixels from the top left.
    virtual CameraRay ScreenPointToRay(glm::vec2 windowPoint) const = 0;
};

// The player character as the schemes drive it: the character base's
// interacting state and free mode, and the player controller's commands.
class InputCharacter {
public:
    virtual ~InputCharacter() = default;
    virtual bool IsInteracting() const = 0;
    virtual void SetInteracting(bool interacting) = 0;
    virtual bool FreeMode() const = 0;
    // The body's own collider, which the camera ray passes through.
    virtual const void* OwnCollider() const = 0;
    virtual CurrentAction GetCurrentAction() const = 0;
    virtual void SetCurrentAction(CurrentAction action) = 0;
    virtual void ChangeModeCamera() = 0;
    virtual void ToggleMiniMap(bool open) = 0;
};

// The voxel world engine as the input schemes use it. The world engine
// provides it on its scene's services; Init takes it from there.
class InputWorld : public Engine::Service {
public:
    virtual glm::dvec3 Pivot() const = 0;
    virtual bool RayCast(const WorldRay& ray, VoxelHitInfo& hit, float maxDistance, float minOpacity,
                         const void* ignoredCollider, std::uint32_t layerMask) = 0;
    virtual void HighlightVoxel(const VoxelHitInfo& hit, glm::vec4 colour, float edgeWidth) = 0;
    virtual void HighlightOff() = 0;
    virtual InputCamera* MainCamera() = 0;
    virtual InputCharacter* Character() = 0;  // none before the player exists
    virtual InputControllerBase* input() = 0;  // the one active input controller
};

// The screen stack and the screens the schemes open.
class InputScreen {
public:
    virtual ~InputScreen() = default;
    virtual int ID() const = 0;
};
class InputScreenStack {
public:
    virtual ~InputScreenStack() = default;
    virtual void PushUIToStack(int id) = 0;
};

// The voxel-model tool's operations bound to keys.
class InputToolModel {
public:
    virtual ~InputToolModel() = default;
    virtual void ReplaceAllHighlight() = 0;
    virtual void ReplaceByArea() = 0;
};

}  // namespace Brickvale
