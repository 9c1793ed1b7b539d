/*
 * Keeps a clamped value and, late in each frame, lays out the fill and turns the bar toward the
 * camera.
 */
#include "game/enemies/WorldBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Brickvale {

void WorldBar::SetValue(float value) { _value = std::clamp(value, 0.0f, MaxValue); }

void WorldBar::LateUpdate() {
    const float t = MaxValue > 0.0f ? _value / MaxValue : 0.0f;
    if (Fill) {
        Engine::Transform& fill = Fill->GetTransform();
        // The scale never reaches zero, so the transform stays invertible.
        fill.SetLocalScale({std::max(t, 0.001f), 1.0f, 1.0f});
        // Shifting the centre keeps the left end in place: at width 0.8 and a quarter full, x is
        // -0.3.
        fill.SetLocalPosition({-Width * 0.5f * (1.0f - t), 0.0f, -0.01f});
    }
    // Face the camera about the vertical axis only, so the bar stays level.
    if (const Engine::Camera* camera = Engine::Camera::Main(GetScene())) {
        const glm::vec3 to = camera->GetTransform().Position() - GetTransform().Position();
        // A camera straight above or below gives no yaw, so the last rotation stays.
        if (to.x * to.x + to.z * to.z > 1e-6f) {
            const float yaw = std::atan2(to.x, to.z);
            GetTransform().SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
        }
    }
}

}  // namespace Brickvale
