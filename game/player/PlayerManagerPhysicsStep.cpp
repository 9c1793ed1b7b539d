/*
 * Moves the body by computing a velocity from contacts, water, input and gravity in each physics
 * step and writing it back to the rigidbody. EvaluateCollision gathers contact counts and summed
 * normals; UpdateState turns them into one contact normal and a grounded, climbing, swimming or
 * airborne state. AdjustVelocity, Jump and ApplyGravity then change _velocity in that order, and
 * ClearState empties the sums for the next contacts. UpdateState reloads _velocity from the
 * rigidbody, so a change made to it earlier is lost.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/CustomGravity.h"
#include "game/input/InputControllerBase.h"
#include "game/player/MovementMath.h"
#include "game/player/AnimatorHandler.h"
#include "game/player/PlayerManager.h"

namespace Brickvale {

using MovementMath::ProjectDirectionOnPlane;
using MovementMath::SafeNormalize;

void PlayerManager::PhysicsStepMovement() {
    const float dt = GetTime().FixedDeltaTime;
    const glm::vec3 position = _rigidbody->Position();
    glm::vec3 gravity = CustomGravity::GetGravity(position, _upAxis);
    if (_isFlying) gravity = glm::vec3(0.0f);

    const float d = position.y + _submergenceOffset - _positionWaterSurface;
    // Share of the body under water: with range 1 and d at 0.3 it is 0.7, and at d = 0 or deeper
    // it is 1. Its uses in this step are guarded by IsInWater.
    _submergence = (d <= 0.0f || d >= _submergenceRange) ? 1.0f : 1.0f - d / _submergenceRange;

    UpdateState();

    if (IsInWater) _velocity *= 1.0f - _waterDrag * _submergence * dt;

    Engine::ContactPoint ground;
    if (FindGroundContact(ground)) {
        _lastGroundContact = ground;
        _lastGroundContact.OtherCollider = nullptr;  // only its point is kept
        _hasLastGroundContact = true;
    } else if (_hasLastGroundContact) {
        // Climbing a face there is no floor contact; the step is measured from
        // the floor the climb started on, not from height zero.
        ground = _lastGroundContact;
    }
    bool searched = false;
    if (OnGround() || (IsInWater && !IsUnderwater)) {
        _desiresClimbing = FindStep(ground, _inputDirection);
        searched = true;
    } else {
        _desiresClimbing = false;
    }
    // A low step is taken more slowly than a full block.
    if (searched && _stepHeightMargin > 0.3f && !IsInWater) _maxClimbSpeed = 4.0f;

    // EvaluateCollision only appends, so the list would keep growing if it were not emptied once
    // per step.
    allContactPoints.clear();

    AdjustVelocity(dt);
    Jump();

    if (_isFlying) {
        // Replaces the vertical speed rather than adding to it, so an earlier jump or fall does
        // not carry on. With _flySpeed 400 and dt 0.02, up gives 8 and no key gives 0.
        _velocity.y = _desiresFly * _flySpeed * dt;
        if (glm::length(_velocity) != 0.0f) EventOnFlying.Invoke();
    }

    ApplyGravity(gravity, dt);

    _rigidbody->SetVelocity(_velocity);
    ClearState();
}

void PlayerManager::ApplyGravity(glm::vec3 gravity, float dt) {
    if (Climbing()) {
        // Climbing takes no gravity; a push into the face at 90% of _maxAcceleration holds the
        // body there instead.
        _velocity -= _contactNormal * (_maxAcceleration * 0.9f * dt);
        return;
    }
    // Restores the usual climb speed after AdjustVelocity has used a lowered one; the climbing
    // exit above skips this, so a lower speed lasts while the climb goes on.
    _maxClimbSpeed = 8.0f;
    if (IsInWater) {
        // Buoyancy 1 cancels gravity when fully submerged, and more than 1 makes the body rise.
        _velocity += gravity * ((1.0f - _buoyancy * _submergence) * dt);
    } else if (OnGround() && glm::dot(_velocity, _velocity) < 0.01f) {
        // Resting: pull into the slope instead of down it.
        _velocity += _contactNormal * (glm::dot(gravity, _contactNormal) * dt);
    } else if (_desiresClimbing && OnGround()) {
        _velocity += (gravity - _contactNormal * (_maxAcceleration * 0.9f)) * dt;
    } else {
        _velocity += gravity * dt;
    }
}

// Sorts contacts by how far their normal points up. One contact may count as steep and climbable
// at once, but a floor contact is neither.
void PlayerManager::EvaluateCollision(const Engine::Collision& collision) {
    allContactPoints.insert(allContactPoints.end(), collision.Contacts.begin(), collision.Contacts.end());
    for (const Engine::ContactPoint& contact : collision.Contacts) {
        const glm::vec3 normal = contact.Normal;
        const float upDot = glm::dot(_upAxis, normal);
        if (upDot >= _minGroundDotProduct) {
            _groundContactCount += 1;
            _contactNormal += normal;
            continue;
        }
        if (upDot > -0.01f) {
            _steepContactCount += 1;
            _steepNormal += normal;
        }
        if (_desiresClimbing && upDot >= _minClimbDotProduct) {
            _climbContactCount += 1;
            _climbNormal += normal;
        }
    }
}

void PlayerManager::UpdateState() {
    _stepsSinceLastGrounded += 1;
    _stepsSinceLastJump += 1;
    _velocity = _rigidbody->Velocity();
    if (Climbing()) {
        _groundContactCount = _climbContactCount;
        _contactNormal = _climbNormal;
    } else if (IsSwimming) {
        // Floor contacts are ignored while swimming, yet _stepsSinceLastGrounded is still reset
        // below.
        _groundContactCount = 0;
        _contactNormal = _upAxis;
    } else if (OnGround() || SnapToGround() || CheckSteepContacts()) {
        // grounded as it is
    } else {
        _contactNormal = _upAxis;
        return;
    }
    _stepsSinceLastGrounded = 0;
    if (_groundContactCount > 1) _contactNormal = SafeNormalize(_contactNormal);
}

// Keeps the body on a floor it has only just left, as when walking over a crest. Jump sets its
// counter to 0 and UpdateState counts before calling this, so the two steps after a jump are
// refused and the take-off is not pulled back.
bool PlayerManager::SnapToGround() {
    if (_stepsSinceLastGrounded > 1 || _stepsSinceLastJump <= 2) return false;
    const float speed = glm::length(_velocity);
    if (speed > _maxSnapSpeed) return false;
    Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Find(GetScene());
    if (!physics) return false;
    Engine::RaycastHit hit;
    const Engine::Ray probe{_rigidbody->Position(), -_upAxis};
    if (!physics->Raycast(probe, hit, _probeDistance, _probeMask, GetComponent<Engine::Collider>())) return false;
    if (glm::dot(_upAxis, hit.Normal) < _minGroundDotProduct) return false;
    _groundContactCount = 1;
    _contactNormal = hit.Normal;
    const float dot = glm::dot(_velocity, hit.Normal);
    // Bends a drift away from the floor along it without losing speed: (3, 1, 0) on level ground
    // becomes (3.16, 0, 0).
    if (dot > 0.0f) _velocity = SafeNormalize(_velocity - hit.Normal * dot) * speed;
    return true;
}

// Normals (0.8, 0.6, 0) and (-0.8, 0.6, 0) add up to straight up, so two walls too steep alone can
// carry the body together.
bool PlayerManager::CheckSteepContacts() {
    if (_steepContactCount <= 1) return false;
    _steepNormal = SafeNormalize(_steepNormal);
    if (glm::dot(_upAxis, _steepNormal) < _minGroundDotProduct) return false;
    // A crevice whose walls together make a floor.
    _groundContactCount = 1;
    _contactNormal = _steepNormal;
    return true;
}

void PlayerManager::ClearState() {
    _groundContactCount = _steepContactCount = _climbContactCount = 0;
    _contactNormal = _steepNormal = _climbNormal = glm::vec3(0.0f);
}

// Changes only the velocity parts along axes laid into the contact surface, so motion across that
// surface, such as falling, is kept.
void PlayerManager::AdjustVelocity(float dt) {
    float acceleration, speed;
    glm::vec3 xAxis, zAxis;
    const float baseAcceleration = OnGround() ? _maxAcceleration : _maxAirAcceleration;
    if (Climbing()) {
        acceleration = _maxClimbAcceleration;
        speed = _maxClimbSpeed;
        xAxis = glm::cross(_contactNormal, _upAxis);
        zAxis = _upAxis;
    } else if (IsInWater) {
        // Blends walking into swimming: submergence 0.25 with threshold 0.5 gives factor 0.5, so
        // speeds 10 and 4 meet at 7.
        const float swimFactor = std::min(1.0f, _submergence / _swimThreshold);
        acceleration = baseAcceleration + swimFactor * (_maxSwimAcceleration - baseAcceleration);
        speed = _maxWalkSpeed + swimFactor * (_maxSwimSpeed - _maxWalkSpeed);
        xAxis = _rightAxis;
        zAxis = _forwardAxis;
    } else if (_isFlying && !OnGround()) {
        acceleration = _maxFlyAcceleration;
        speed = _maxFlySpeed;
        xAxis = _rightAxis;
        zAxis = _forwardAxis;
    } else {
        acceleration = baseAcceleration;
        speed = OnGround() && _desiresClimbing ? _maxClimbSpeed : _maxWalkSpeed;
        xAxis = _rightAxis;
        zAxis = _forwardAxis;
    }
    xAxis = ProjectDirectionOnPlane(xAxis, _contactNormal);
    zAxis = ProjectDirectionOnPlane(zAxis, _contactNormal);

    const float currentX = glm::dot(_velocity, xAxis);
    const float currentZ = glm::dot(_velocity, zAxis);
    const float maxChange = acceleration * dt;
    if (Climbing()) {
        // Straight up the face whatever the input's direction.
        const float target = std::abs(speed * glm::length(SafeNormalize(_inputDirection)));
        const float newZ = MovementMath::MoveTowards(currentZ, target, maxChange);
        _velocity += zAxis * (newZ - currentZ);
        return;
    }
    const float newX = MovementMath::MoveTowards(currentX, speed * _inputDirection.x, maxChange);
    const float newZ = MovementMath::MoveTowards(currentZ, speed * _inputDirection.z, maxChange);
    _velocity += xAxis * (newX - currentX) + zAxis * (newZ - currentZ);
}

void PlayerManager::Jump() {
    if (!_inputController || !_inputController->Jump) return;
    // A press that cannot jump is dropped.
    _inputController->Jump = false;
    if (!OnGround()) return;
    _stepsSinceLastJump = 0;
    const glm::vec3 direction = SafeNormalize(_contactNormal + _upAxis);
    // Take-off speed for a height under constant gravity, sqrt(-2gh), so gravity must be negative
    // here: -9.81 and 1.25 give about 4.95.
    float jumpSpeed = std::sqrt(-2.0f * _gravityCustomForJumping * _jumpPower);
    const float aligned = glm::dot(_velocity, direction);
    // Speed already going that way is taken off: 4.95 with 2 present adds 2.95, and a faster body
    // gets nothing extra.
    if (aligned > 0.0f) jumpSpeed = std::max(jumpSpeed - aligned, 0.0f);
    _velocity += direction * jumpSpeed;
    if (_animatorHandler) _animatorHandler->SetTrigger("Jump");
}

}  // namespace Brickvale
