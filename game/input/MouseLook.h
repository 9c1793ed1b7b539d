#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}

namespace Brickvale {

class InputControllerBase;

// The first-person look: turns the active input controller's look delta into
// yaw and pitch, and hides and locks the cursor while the world has input.
class MouseLook {
public:
    float XSensitivity = 2.0f;  // yaw degrees per unit of delta per second
    float YSensitivity = 2.0f;
    bool LockCursor = true;

    void Init(Engine::Transform* player, Engine::Transform* camera, InputControllerBase* input);
    void LookRotationFirstPerson(Engine::Transform& character, Engine::Transform& camera);
    void LookRotationThirdPerson(Engine::Transform& character, Engine::Transform& camera);
    // Aim at a point: horizontally, or with the pitch included.
    void LookTarget(glm::vec3 target, glm::vec3 player);
    void LookTargetNotInPlane(glm::vec3 target, glm::vec3 player);
    void SetCursorLock(bool value);
    void UpdateCursorLock();

    float Pitch() const { return _xRotation; }
    float Yaw() const { return _yRotation; }
    InputControllerBase* Input() const { return _inputController; }

    bool _cursorIsLocked = true;
    InputControllerBase* _inputController = nullptr;
    float _xRotation = 0.0f;  // pitch, positive looking down
    float _yRotation = 0.0f;
    glm::vec2 _currentInputVector{0.0f};
    glm::vec2 _smoothInputVelocity{0.0f};
    float _smoothInputSpeed = 5.0f;  // smoothing time in frames
    bool _smoothInput = false;
    Engine::Transform* _model = nullptr;

private:
    void AimAlong(glm::vec3 direction);
    void RunCursorLockUpdate();

    Engine::Transform* _player = nullptr;
    Engine::Transform* _cameraTransform = nullptr;
};

// Critically damped approach of `target`, keeping its velocity in `velocity`.
glm::vec2 SmoothDamp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smoothTime, float deltaTime);

}  // namespace Brickvale
