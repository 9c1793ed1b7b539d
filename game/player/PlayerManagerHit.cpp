#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/PlayerHitTarget.h"
#include "game/player/PlayerManager.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {

// The swing's hit (its clip's "Hit" event through the animator handler):
// never an outline voxel or bedrock.
void PlayerManager::DoHit(int damage) {
    _lastHitButtonPressed = static_cast<float>(GetTime().TimeSinceStart);
    Voxel::VoxelWorld* world = World();
    if (!world) return;
    Voxel::VoxelPlayerRecord& player = world->Player();
    if (player.selectedItem && !player.selectedItem->useSound.empty())
        if (Engine::AudioSystem* audio = Engine::AudioSystem::Find())
            if (Engine::ClipPtr clip = audio->Clip(player.selectedItem->useSound)) audio->Play(clip, "Block", 1.0f, false);

    // The stored aim stays as the tap set it; each hit offsets its own copy.
    const Voxel::Ray ray = ToVoxelRay(_rayForHit, CameraToBodyDistance());
    Voxel::VoxelHitInfo aimed;
    world->RayCast(ray, aimed, MaxDistance, player.hitDamageRadius, 0, Engine::AllLayers);
    if (aimed.OnVoxel() && aimed.type && (aimed.type->ForAutoBuilding || aimed.type->IsBedrock)) return;

    float range = player.hitRange;
    if (world->buildMode) range = std::max(range, crosshairMaxDistance);
    if (_hitTarget && _hitTarget->TakeHit({_rayForHit.At(CameraToBodyDistance()), _rayForHit.Direction}, range)) return;
    const Voxel::VoxelHitInfo hit = world->RayHit(ray, damage, range, player.hitDamageRadius);
    if (!hit.OnVoxel()) return;

    EventOnHitBlock.Invoke();
    if (hit.type && !hit.type->IsVegetation && _effectImpact) {
        _effectImpact->GetTransform().SetPosition(glm::vec3(world->ToScene(hit.point)));
        // The effect fires each time it is switched on.
        _effectImpact->SetActive(false);
        _effectImpact->SetActive(true);
    }
}

}  // namespace Brickvale
