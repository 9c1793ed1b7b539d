#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {
class CapsuleCollider;
}

namespace Brickvale {

class EnemyManager;

// A creature's body. The navigation agent carries it; this keeps its own
// two capsules from colliding, keeps the ground-and-step bookkeeping the
// player's body has (nothing feeds it contacts, so it never sets a velocity),
// and turns the animator's circling values into a walk while the creature
// faces its target.
class EnemyLocomotion : public Engine::Component {
public:
    Engine::CapsuleCollider* CharacterCollider = nullptr;
    Engine::CapsuleCollider* CharacterCollisionBlocker = nullptr;
    Engine::LayerMask DetectionLayer = 0;
    float CirclingSpeed = 2.0f;  // units per second at a circling value of 1
    float KeepAway = 1.1f;       // no closer than this while circling

    bool IsSwimming = false;
    bool IsInWater = false;
    bool IsUnderwater = false;
    float _maxSnapSpeed = 100.0f;
    float _positionWaterSurface = 0.0f;
    float _maxAcceleration = 10.0f;
    float _maxWalkSpeed = 5.0f;
    float _maxClimbAngle = 140.0f;
    float _maxGroundAngle = 25.0f;
    float _maxStepHeight = 1.1f;
    float _stepSearchOvershoot = 0.01f;
    float _probeDistance = 1.0f;
    Engine::LayerMask _probeMask = Engine::AllLayers;
    std::vector<Engine::ContactPoint> allContactPoints;

    void Start() override;
    void PhysicsStep(EnemyManager& enemy);
    void HandleMovement(EnemyManager& enemy);

private:
    glm::vec3 _rightAxis{1, 0, 0}, _forwardAxis{0, 0, 1};  // up is always +y here
    glm::vec3 _inputDirection{0.0f};
    glm::vec3 _contactNormal{0.0f}, _steepNormal{0.0f}, _climbNormal{0.0f};
    int _groundContactCount = 0, _steepContactCount = 0, _climbContactCount = 0;
    int _stepsSinceLastGrounded = 0, _stepsSinceLastJump = 0;
    float _minGroundDotProduct = 0.0f, _minClimbDotProduct = 0.0f;
    bool _desiresClimbing = false;
};

}  // namespace Brickvale
