/*
 * Turns look input into yaw and pitch axes, then derives the rig's whole pose from them and the
 * followed object. LateUpdate changes the axes only while input is enabled and focused, but calls
 * Place regardless, so the rig keeps following when the controls are off. Place computes the orbit
 * position first and then tilts the view in place to frame the figure.
 */
#include "game/player/OrbitCameraRig.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/input/InputControllerBase.h"
#include "game/input/InputProvider.h"

namespace Brickvale {

void OrbitCameraRig::Place() {
    if (!Follow) return;
    // With the default limits, an axis value of 0.5 gives -30 + 100 * 0.5 = 20 degrees.
    const float pitch = MinPitch + (MaxPitch - MinPitch) * std::clamp(VerticalAxisValue, 0.0f, 1.0f);
    const glm::quat rotation = Engine::QuatFromEulerDegrees({pitch, HorizontalAxisValue, 0.0f});
    const glm::vec3 pivot = Follow->GetTransform().Position();
    const glm::vec3 target = pivot + glm::vec3(0.0f, TargetHeight, 0.0f);
    const glm::vec3 position = target + rotation * glm::vec3(ShoulderOffset, 0.0f, -Distance);
    // How far below the line of sight the figure's middle is, and how far it should be.
    const glm::vec3 figure = glm::inverse(rotation) * (pivot + glm::vec3(0.0f, FigureHeight, 0.0f) - position);
    // In the rig's own frame z is depth and y is height. At pitch 0 with the defaults, y is -1.55
    // and z is 4.5, about 19 degrees below the line of sight.
    const float below = std::atan2(-figure.y, figure.z);
    const auto* camera = GetGameObject().GetComponentInChildren<Engine::Camera>();
    const float tanHalf = std::tan(glm::radians(camera ? camera->FieldOfView : 60.0f) * 0.5f);
    // Screen height scales with the tangent of the angle: -0.1 at a 60 degree field of view is
    // about 3.3 degrees below the centre.
    const float wanted = -std::atan(FigureScreenHeight * tanHalf);
    const float turnDown = std::max(0.0f, below - wanted);
    Engine::Transform& rig = GetTransform();
    // Multiplying on the right tilts about the rig's own x axis, so the yaw and the position found
    // above stay unchanged.
    rig.SetRotation(rotation * glm::angleAxis(turnDown, glm::vec3(1.0f, 0.0f, 0.0f)));
    rig.SetPosition(position);
}

void OrbitCameraRig::LateUpdate() {
    if (InputProvider && InputProvider->enabled() && InputProvider->Focused) {
        const float dt = GetRuntime().GetTime().DeltaTime;
        const glm::vec2 delta = AxisProvider ? glm::vec2(AxisProvider->GetAxisValue(0), AxisProvider->GetAxisValue(1))
                                             : InputProvider->CurrentRotateDeltaInput;
        // Adding 360 before fmod keeps the yaw from going negative for any step back of less than
        // a full turn: 5 - 10 becomes 355.
        HorizontalAxisValue = std::fmod(HorizontalAxisValue + delta.x * XSpeed * dt + 360.0f, 360.0f);
        VerticalAxisValue = std::clamp(VerticalAxisValue - delta.y * YSpeed * dt, 0.0f, 1.0f);
    }
    Place();
}

}  // namespace Brickvale
