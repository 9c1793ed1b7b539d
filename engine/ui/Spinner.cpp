/*
 * Advances the z angle by unscaled frame time, wrapped within one turn so it doesn't grow without
 * bound.
 */
#include "engine/ui/Spinner.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Engine {

void Spinner::Update() {
    Transform& t = GetTransform();
    glm::vec3 euler = t.LocalEulerAngles();
    euler.z = std::fmod(euler.z + DegreesPerSecond * GetTime().UnscaledDeltaTime, 360.0f);
    t.SetLocalEulerAngles(euler);
}

}  // namespace Engine
