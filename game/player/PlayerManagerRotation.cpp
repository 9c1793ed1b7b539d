/*
 * Turns the physics body after each physics step, in an endless routine that reads the camera mode
 * anew every time. In first person the body's yaw eases towards the camera's; in third person the
 * body swings towards the movement input as seen from the camera.
 */
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/MovementMath.h"
#include "game/player/PlayerManager.h"

namespace Brickvale {

Engine::Routine PlayerManager::TurnBodyAfterEachStep() {
    for (;;) {
        co_await Engine::EndOfPhysicsStep();
        if (ModeCamera == Brickvale::ModeCamera::ThirdPerson) {
            HandleRotationThirdPerson(GetTime().FixedDeltaTime);
        } else {
            HandleRotationFirstPerson();
        }
    }
}

void PlayerManager::HandleRotationFirstPerson() {
    if (!_rigidbody || !_virtualCameraFirstPerson) return;
    const float a = MovementMath::WrapDegrees360(GetTransform().EulerAngles().y);
    const float b = MovementMath::WrapDegrees360(_virtualCameraFirstPerson->GetTransform().EulerAngles().y);
    // Aims along the shorter way round: from 350 to 10 degrees the difference is 20, so the target
    // is 370 and the body does not swing back through 340 degrees.
    const float target = a + MovementMath::DeltaAngle(a, b);
    const float yaw = MovementMath::SmoothDamp(a, target, _tmpRotationVelocity, _rotationSmoothTime,
                                               GetTime().FixedDeltaTime);
    _rigidbody->MoveRotation(Engine::QuatFromEulerDegrees({0.0f, yaw, 0.0f}));
}

void PlayerManager::HandleRotationThirdPerson(float dt) {
    if (!_rigidbody) return;
    const Engine::Transform& body = GetTransform();
    // The body's own heading stays the target when there is no camera or no horizontal input.
    glm::vec3 look = body.Forward();
    if (const Engine::Transform* camera = CameraTransform()) {
        const glm::vec3 d =
            MovementMath::SafeNormalize(camera->Forward() * _inputDirection.z + camera->Right() * _inputDirection.x);
        const glm::vec3 flat(d.x, 0.0f, d.z);
        if (flat != glm::vec3(0.0f)) look = flat;
    }
    const glm::quat target = MovementMath::LookRotation(look);
    _rigidbody->MoveRotation(glm::slerp(body.Rotation(), target, _rotationSpeed * dt));
}

}  // namespace Brickvale
