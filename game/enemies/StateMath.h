#pragma once
#include <random>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/LayerMask.h"

namespace Engine {
class Scene;
}

namespace Brickvale {

class CharacterStats;

// The measures the behaviour states share. Angles in degrees, yaw about the
// world up axis with 0 along +z.
namespace StateMath {

// Unsigned angle between the way from `from` to `target` and `forward`.
float ViewAngle(glm::vec3 from, glm::vec3 forward, glm::vec3 target);
// The angle of `direction` from `forward`, signed by dot(cross(direction, forward), up).
float SignedAngle(glm::vec3 direction, glm::vec3 forward);
float YawOf(glm::vec3 direction);
glm::quat YawRotation(float yawDegrees);
// Spherical interpolation toward looking along `direction` (vertical part
// dropped) by `fraction`; a zero direction keeps the current forward.
glm::quat TurnToward(glm::quat current, glm::vec3 direction, float fraction);
// Critically damped smoothing of an angle toward a target angle.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);
// An integer in [min, max).
int RandomRange(std::mt19937& random, int min, int max);
// Characters on `mask` within `radius` of `centre`, in the order the physics finds them.
std::vector<CharacterStats*> CharactersNear(Engine::Scene& scene, glm::vec3 centre, float radius, Engine::LayerMask mask);

}  // namespace StateMath
}  // namespace Brickvale

namespace Engine {
class Animator;
}

namespace Brickvale::StateMath {
// Moves an animator float toward `target`, settling in about `dampTime` seconds.
void DampFloat(Engine::Animator& animator, const char* name, float target, float dampTime, float dt);
}  // namespace Brickvale::StateMath
