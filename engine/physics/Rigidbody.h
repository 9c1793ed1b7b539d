#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "engine/core/Component.h"

namespace Engine {

class PhysicsWorld;

// A body the physics moves. Dynamic bodies move by their velocity and are
// stopped by colliders; kinematic ones go where they are told and push
// nothing. Rotation is never simulated: it changes only through MoveRotation
// or the transform, which suits characters that must stay upright. A dynamic
// body collides through its first sphere or capsule collider, or else its
// first box collider.
class Rigidbody : public Component {
public:
    bool IsKinematic = false;
    bool UseGravity = true;
    float Mass = 1.0f;

    glm::vec3 Velocity() const { return _velocity; }
    void SetVelocity(glm::vec3 v) { _velocity = v; }
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    // Applied in the next physics step: a kinematic body sweeps there, a
    // dynamic body is placed there before it moves.
    void MovePosition(glm::vec3 position) { _pendingPosition = position; }
    void MoveRotation(glm::quat rotation) { _pendingRotation = rotation; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    glm::vec3 _velocity{0.0f};
    std::optional<glm::vec3> _pendingPosition;
    std::optional<glm::quat> _pendingRotation;
    PhysicsWorld* _world = nullptr;
};

}  // namespace Engine
