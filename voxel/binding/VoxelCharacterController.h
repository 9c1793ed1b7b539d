#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "voxel/query/VoxelHitInfo.h"

namespace Voxel {

class VoxelEnvironment;
class VoxelWorld;

// The character-controller base the player controller extends: the hooks
// the voxel world calls and the state it keeps about the character
// (water flags, crosshair settings, sounds, the last free position).
class VoxelCharacterController : public Engine::Component {
public:
    // --- hooks ---
    // Takes the environment and the world; call from the subclass's Start.
    virtual void Init();
    // Frees the body from solid voxels: onto the surface of its column, or
    // back to the last position outside solid voxels (the surface when that
    // is solid now). A body below the world's floor goes onto the surface.
    virtual void Unstuck(bool toSurface = true);
    // A voxel with content at the body or camera: trigger types report here.
    virtual void CheckEnterTrigger(const glm::ivec3& /*cell*/, const VoxelCell& /*voxel*/) {}
    // Damage from the type the body touches (lava and the like); none by default.
    virtual void CheckDamage(const VoxelType* /*type*/) {}
    void SetLastPositionOutsideSolid(const glm::dvec3& worldPosition) { _lastFreePosition = worldPosition; _hasLastFree = true; }
    [[nodiscard]] const glm::dvec3& LastPositionOutsideSolid() const { return _lastFreePosition; }
    // Called on entering water; the subclass plays the clip.
    virtual void PlayWaterSplashSound() {}
    // Called by UpdateCharacter when the body's truncated x or z changed.
    virtual void CharacterChangedXZPosition(const glm::dvec3& /*newScenePosition*/) {}
    virtual void UpdateLook() {}
    // Movement hooks the world uses to put the body somewhere (scene positions).
    virtual void MoveTo(const glm::vec3& scenePosition);
    virtual void Move(const glm::vec3& delta);
    [[nodiscard]] float GetCharacterHeight() const { return characterHeight; }

    // The per-frame character update (the subclass calls it after its own
    // work); it also brings back a body that fell below the world's floor.
    void UpdateCharacter();
    // How far below the world's lowest cell a body counts as out of the world.
    static constexpr float FallBelowFloor = 4.0f;
    // Picks a low dry spot around the origin (StartOnFlat); true if one was found.
    bool PlaceOnFlat();

    [[nodiscard]] VoxelEnvironment* Env() const { return _env; }
    [[nodiscard]] VoxelWorld* World() const;

    // --- state ---
    float characterHeight = 1.8f;
    bool IsInWater = false, IsSwimming = false, IsUnderwater = false;
    bool IsUnderground = false;
    bool StartOnFlat = true;
    int StartOnFlatIterations = 50;
    bool isInteracting = false;
    bool freeMode = false;

    // Crosshair settings.
    bool enableCrosshair = true;
    float crosshairScale = 0.1f;
    glm::vec4 crosshairNormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 crosshairOnTargetColor{1.0f, 1.0f, 0.0f, 1.0f};
    float crosshairMaxDistance = 30.0f;
    Engine::LayerMask crosshairHitLayerMask = Engine::AllLayers;
    bool changeOnBlock = true;
    bool autoInvertColors = true;
    VoxelHitInfo crosshairHitInfo;
    bool crosshairOnBlock = false;

    // Sounds (clip names).
    std::string landSound;
    std::string jumpSound;
    std::vector<std::string> footfalls;
    std::string waterSplashSound;
    const VoxelType* VoxelUnder = nullptr;
    int lastPosX = 0, lastPosY = 0, lastPosZ = 0;
    int lastVoxelTypeIndex = -1;

protected:
    VoxelEnvironment* _env = nullptr;

private:
    glm::dvec3 _lastFreePosition{0.0};
    bool _hasLastFree = false;
    bool _hasLastXZ = false;
    int _lastX = 0, _lastZ = 0;
};

}  // namespace Voxel
