/*
 * Looks up the collider on the character's object and asks the physics adapter for its id; a null
 * character gives 0 too.
 */
#include "game/input/BodyCollider.h"

#include "engine/physics/Collider.h"
#include "voxel/binding/VoxelCharacterController.h"
#include "voxel/physics/VoxelPhysicsAdapter.h"

namespace Brickvale {

Voxel::ColliderId BodyColliderOf(const Voxel::VoxelCharacterController* character) {
    const Engine::Collider* body = character ? character->GetComponent<Engine::Collider>() : nullptr;
    return body ? Voxel::VoxelPhysicsAdapter::IdOf(body) : 0;
}

}  // namespace Brickvale
