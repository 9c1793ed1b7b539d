/*
 * Links a collider to its scene's PhysicsWorld while enabled, and wraps the shape's own CastRay in
 * the checks and normalization that a public ray needs.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

void Collider::OnEnable() { PhysicsWorld::Of(GetScene()).AddCollider(*this); }

void Collider::OnDisable() {
    if (_world) _world->RemoveCollider(*this);
}

int Collider::Layer() const { return GetGameObject().Layer; }

Rigidbody* Collider::AttachedRigidbody() const { return GetGameObject().GetComponentInParent<Rigidbody>(); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    const float len = glm::length(ray.Direction);
    // Written as a negation so that a NaN maxDistance is refused too. A near-zero direction cannot
    // be normalized below.
    if (len < 1e-8f || !(maxDistance >= 0.0f)) return false;
    auto found = CastRay(ray.Origin, ray.Direction / len, maxDistance);
    if (!found) return false;
    hit = *found;
    hit.HitCollider = const_cast<Collider*>(this);
    return true;
}

}  // namespace Engine
