#include "game/player/OrbitCameraRig.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/input/InputControllerBase.h"
#include "game/input/InputProvider.h"

namespace Brickvale {

void OrbitCameraRig::Place() {
    if (!Follow) return;
    const float pitch = MinPitch + (MaxPitch - MinPitch) * std::clamp(VerticalAxisValue, 0.0f, 1.0f);
    const glm::quat rotation = Engine::QuatFromEulerDegrees({pitch, HorizontalAxisValue, 0.0f});
    const glm::vec3 target = Follow->GetTransform().Position() + glm::vec3(0.0f, TargetHeight, 0.0f);
    Engine::Transform& rig = GetTransform();
    rig.SetRotation(rotation);
    rig.SetPosition(target - rotation * glm::vec3(0.0f, 0.0f, Distance));
}

void OrbitCameraRig::LateUpdate() {
    if (InputProvider && InputProvider->enabled() && InputProvider->Focused) {
        const float dt = GetRuntime().GetTime().DeltaTime;
        const glm::vec2 delta = AxisProvider ? glm::vec2(AxisProvider->GetAxisValue(0), AxisProvider->GetAxisValue(1))
                                             : InputProvider->CurrentRotateDeltaInput;
        HorizontalAxisValue = std::fmod(HorizontalAxisValue + delta.x * XSpeed * dt + 360.0f, 360.0f);
        VerticalAxisValue = std::clamp(VerticalAxisValue - delta.y * YSpeed * dt, 0.0f, 1.0f);
    }
    Place();
}

}  // namespace Brickvale
