/*
 * Enabling a source enters it in CustomGravity's list and disabling removes it, so a disabled
 * source adds nothing to the sum.
 */
#include "game/player/GravitySource.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/player/CustomGravity.h"

namespace Brickvale {

glm::vec3 GravitySource::GetGravity(glm::vec3 /*position*/) const {
    return Engine::PhysicsWorld::Of(GetScene()).Gravity;
}

void GravitySource::OnEnable() { CustomGravity::Register(this); }
void GravitySource::OnDisable() { CustomGravity::Unregister(this); }

}  // namespace Brickvale
