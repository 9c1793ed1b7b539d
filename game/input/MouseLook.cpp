/*
 * Turns the look delta into a yaw and pitch for the camera and keeps the cursor in step with the
 * input. Init supplies the controller, and LookRotationFirstPerson then adds each scaled delta to
 * the stored angles and writes them to the camera. The LookTarget methods overwrite the same
 * angles, so the next first-person call carries on from the aimed direction. While LockCursor is
 * set, the look calls also refresh the cursor.
 */
#include "game/input/MouseLook.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "game/input/InputControllerBase.h"

namespace Brickvale {
namespace {
float DeltaTime() {
    const Engine::Runtime* runtime = Engine::Runtime::Current();
    return runtime ? runtime->GetTime().DeltaTime : 0.0f;
}

Engine::Platform* CurrentPlatform() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    return runtime ? runtime->Services().Get<Engine::Platform>() : nullptr;
}

float Degrees0To360(float radians) {
    const float degrees = glm::degrees(radians);
    // fmod keeps the sign of its input, so a turn is added before the second one: -90 becomes 270.
    const float wrapped = std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f);
    return wrapped >= 360.0f ? 0.0f : wrapped;
}
}  // namespace

glm::vec2 SmoothDamp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smoothTime, float deltaTime) {
    // The lower bound keeps the division below finite, also for the zero smoothing time of a frame
    // with no delta time.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec2 change = current - target;
    const glm::vec2 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec2 output = target + (change + temp) * decay;
    // Never overshoot the target.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = deltaTime > 0.0f ? (output - target) / deltaTime : glm::vec2(0.0f);
    }
    return output;
}

void MouseLook::Init(Engine::Transform* player, Engine::Transform* camera, InputControllerBase* input) {
    // A null input keeps the controller set earlier, while both transforms are replaced even by
    // null.
    if (input) _inputController = input;
    _player = player;
    _cameraTransform = camera;
}

float MouseLook::StoredSensitivity() {
    Engine::Platform* platform = CurrentPlatform();
    const float stored = platform ? platform->Prefs().GetFloat(LookSensitivityKey, 1.0f) : 1.0f;
    // A stored NaN or infinity falls back to 1, since clamp would let a NaN through into the
    // angles.
    return std::isfinite(stored) ? std::clamp(stored, MinLookSensitivity, MaxLookSensitivity) : 1.0f;
}

float MouseLook::DegreesPerUnit() const {
    float perUnit = DegreesPerPixel;
    if (_inputController && _inputController->TouchLook()) {
        const Engine::Runtime* runtime = Engine::Runtime::Current();
        const int width = runtime ? runtime->Screen().Width : 0;
        // With the default of one half turn per width, a screen 1800 wide gives 0.1 degrees per
        // unit. An unknown width gives 0, so touch does not turn the view.
        perUnit = width > 0 ? TouchHalfTurnsPerWidth * 180.0f / static_cast<float>(width) : 0.0f;
    }
    // Read each time, so a change in the settings panel applies at once.
    return perUnit * StoredSensitivity();
}

void MouseLook::LookRotationFirstPerson(Engine::Transform& /*character*/, Engine::Transform& camera) {
    if (!_inputController || !_inputController->enabled()) return;
    const float dt = DeltaTime();
    const glm::vec2 delta = _inputController->CurrentRotateDeltaInput;
    // The smoothing time is scaled by dt, so it counts frames: with the default 5, x in SmoothDamp
    // is 2 / 5 = 0.4 at ordinary frame times.
    _currentInputVector =
        _smoothInput ? SmoothDamp(_currentInputVector, delta, _smoothInputVelocity, _smoothInputSpeed * dt, dt) : delta;
    const float perUnit = DegreesPerUnit();
    _yRotation += _currentInputVector.x * XSensitivity * perUnit;
    // An aimed pitch comes in [0, 360): above 180 it is a look upwards.
    if (_xRotation > 180.0f) _xRotation -= 360.0f;
    // Subtracted because a positive pitch looks down, so a positive y delta raises the view.
    _xRotation -= _currentInputVector.y * YSensitivity * perUnit;
    _xRotation = std::clamp(_xRotation, -80.0f, 80.0f);
    // Wraps the yaw into [-180, 180): 190 becomes 370, then 10, and ends as -170.
    _yRotation = std::fmod(std::fmod(_yRotation + 180.0f, 360.0f) + 360.0f, 360.0f) - 180.0f;
    if (_yRotation >= 180.0f) _yRotation -= 360.0f;  // float rounding at the edge

    camera.SetEulerAngles({_xRotation, _yRotation, 0.0f});
    if (_model) _model->SetLocalEulerAngles({_xRotation, 0.0f, 0.0f});
    if (LockCursor) RunCursorLockUpdate();
}

void MouseLook::LookRotationThirdPerson(Engine::Transform& /*character*/, Engine::Transform& /*camera*/) {
    if (_model) _model->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (LockCursor) RunCursorLockUpdate();
}

void MouseLook::AimAlong(glm::vec3 direction) {
    const float length = glm::length(direction);
    const glm::vec3 d = length > 1e-5f ? direction / length : glm::vec3(0.0f);
    // A target at the player's own position has no direction, so the view is reset to straight
    // ahead along +z.
    if (d == glm::vec3(0.0f)) {
        _xRotation = 0.0f;
        _yRotation = 0.0f;
        return;
    }
    // +z forward, +y up; a positive pitch looks down.
    _yRotation = Degrees0To360(std::atan2(d.x, d.z));
    // Straight up gives -90, stored as 270. The next first-person call reads that as -90 again and
    // clamps it to -80.
    _xRotation = Degrees0To360(-std::asin(std::clamp(d.y, -1.0f, 1.0f)));
}

void MouseLook::LookTarget(glm::vec3 target, glm::vec3 player) {
    glm::vec3 direction = target - player;
    // Dropping the height difference leaves the aimed pitch at 0.
    direction.y = 0.0f;
    AimAlong(direction);
}

void MouseLook::LookTargetNotInPlane(glm::vec3 target, glm::vec3 player) {
    AimAlong(target - player);
}

void MouseLook::SetCursorLock(bool value) {
    LockCursor = value;
    if (!value) {
        // The cursor is released here because later updates skip the cursor once LockCursor is
        // false. Locking only sets the flag and takes effect at the next update.
        if (Engine::Platform* platform = CurrentPlatform()) {
            platform->SetCursorLocked(false);
            platform->SetCursorVisible(true);
        }
    } else {
        _cursorIsLocked = true;
    }
}

void MouseLook::UpdateCursorLock() {
    if (LockCursor) RunCursorLockUpdate();
}

void MouseLook::RunCursorLockUpdate() {
    Voxel::VoxelEnvironment* world = _inputController ? _inputController->World() : nullptr;
    // With a world, its chosen controller decides, not the one given to Init. If that one is
    // missing or disabled, the cursor stays as it is.
    const auto* active = world ? dynamic_cast<const InputControllerBase*>(world->input) : _inputController;
    if (!active || !active->enabled()) return;
    Engine::Platform* platform = CurrentPlatform();
    if (!platform) return;
    if (_cursorIsLocked) {
        platform->SetCursorVisible(false);
        const Voxel::VoxelCharacterController* character = world ? world->characterController : nullptr;
        // In free mode the cursor is hidden but not locked; without a character the lock is left
        // unchanged.
        if (character) platform->SetCursorLocked(!character->freeMode);
    } else {
        platform->SetCursorLocked(false);
        platform->SetCursorVisible(true);
    }
}

}  // namespace Brickvale
