/*
 * Turns the input state into a movement direction, animator values and flight wishes for the
 * physics step. UpdateAxis supplies the camera-based axes along which AdjustVelocity applies
 * _inputDirection.
 */
#include "engine/core/Transform.h"
#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "game/player/AnimatorHandler.h"
#include "game/input/InputControllerBase.h"
#include "game/player/MovementMath.h"
#include "game/player/PlayerManager.h"

namespace Brickvale {

void PlayerManager::ReadInput() {
    if (!_inputController || !_inputController->enabled()) return;
    const InputControllerBase& input = *_inputController;
    _inputDirection = glm::vec3(input.MoveInputAxis.x, _inputDirection.y, input.MoveInputAxis.y);
    // With no vertical part, a diagonal (1, 1) is 1.41 long and shrinks to (0.71, 0.71); a half
    // push stays half.
    if (glm::length(_inputDirection) > 1.0f) _inputDirection = glm::normalize(_inputDirection);
    if (_rigidbody) {
        const glm::vec3 v = _rigidbody->Velocity();
        // Compares the squared speed, so the limit is a speed of about 0.32.
        _isMoving = glm::dot(v, v) > 0.1f;
        if (_animatorHandler) {
            _animatorHandler->SetFloat("Speed", std::min(glm::length(glm::vec2(v.x, v.z)), 1.0f));
            _animatorHandler->SetBool("IsSwim", IsInWater);
        }
    }
    UpdateFootstepSounds();
    if (input.ToggleFly) ToggleFly();
    // Up wins when both keys are held.
    if (_isFlying) _desiresFly = input.FlyUpward ? 1.0f : (input.FlyDown ? -1.0f : 0.0f);
}

void PlayerManager::ToggleFly() {
    _isFlying = !_isFlying;
    if (_inputController) _inputController->HandleFly(_isFlying);
}

void PlayerManager::UpdateAxis() {
    const Engine::Transform* camera = CameraTransform();
    if (!camera) return;
    glm::vec3 right = camera->Right();
    glm::vec3 forward = camera->Forward();
    // Only third person drops the camera's tilt here, before both modes project onto the plane
    // across _upAxis.
    if (ModeCamera == Brickvale::ModeCamera::ThirdPerson) {
        right.y = 0.0f;
        forward.y = 0.0f;
    }
    _rightAxis = MovementMath::ProjectDirectionOnPlane(right, _upAxis);
    _forwardAxis = MovementMath::ProjectDirectionOnPlane(forward, _upAxis);
}

}  // namespace Brickvale
