/*
 * Registers a body with its scene's physics world while it is enabled, and reads position and
 * rotation straight from the transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

glm::vec3 Rigidbody::Position() const { return GetTransform().Position(); }
glm::quat Rigidbody::Rotation() const { return GetTransform().Rotation(); }

void Rigidbody::OnEnable() { PhysicsWorld::Of(GetScene()).AddBody(*this); }

void Rigidbody::OnDisable() {
    if (_world) _world->RemoveBody(*this);
}

}  // namespace Engine
