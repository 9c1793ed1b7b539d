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
    // The look turns by the distance moved, never by the frame time, so the
    // same sweep gives the same turn at every frame rate.
    float DegreesPerPixel = 0.12f;        // desktop: a 1,500 px sweep is a half turn
    float TouchHalfTurnsPerWidth = 1.0f;  // touch: a drag across the screen's width
    float XSensitivity = 1.0f;            // per-axis factors an editor may set
    float YSensitivity = 1.0f;

    // The player's own factor (the settings panel's slider), kept in the preferences.
    static constexpr const char* LookSensitivityKey = "LookSensitivity";
    static constexpr float MinLookSensitivity = 0.2f;
    static constexpr float MaxLookSensitivity = 3.0f;
    // The stored factor, clamped to the slider's range (1 without preferences).
    static float StoredSensitivity();
    bool LockCursor = true;

    void Init(Engine::Transform* player, Engine::Transform* camera, InputControllerBase* input);
    // Degrees per unit of the input's look delta, the player's factor included.
    [[nodiscard]] float DegreesPerUnit() const;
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
