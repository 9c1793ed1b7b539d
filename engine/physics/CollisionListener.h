#pragma once
#include "engine/physics/PhysicsTypes.h"

namespace Engine {

// Mixed into a component to hear about the contacts of the collider or body on
// its object. Reports come after each step's simulation, from the receiver's
// side (normals point towards it).
class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace Engine
