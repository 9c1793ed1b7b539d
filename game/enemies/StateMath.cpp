/*
 * Angle, smoothing, random and overlap helpers with no state of their own. SmoothDampAngle is the
 * one that needs memory between calls, and its caller keeps that in velocity. Yaw is taken from x
 * and z, so heights drop out of it.
 */
#include "game/enemies/StateMath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/CharacterStats.h"

namespace Brickvale::StateMath {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

float UnsignedAngle(glm::vec3 a, glm::vec3 b) {
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    // A zero vector has no direction, and dividing by its length would give NaN.
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    const float c = std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}
}  // namespace

float ViewAngle(glm::vec3 from, glm::vec3 forward, glm::vec3 target) { return UnsignedAngle(target - from, forward); }

float SignedAngle(glm::vec3 direction, glm::vec3 forward) {
    const float angle = UnsignedAngle(direction, forward);
    // With forward along +z, a direction along +x has a cross product along -y and so gives -90.
    return glm::dot(glm::cross(direction, forward), kUp) < 0.0f ? -angle : angle;
}

float YawOf(glm::vec3 d) { return glm::degrees(std::atan2(d.x, d.z)); }

glm::quat YawRotation(float yawDegrees) { return glm::angleAxis(glm::radians(yawDegrees), kUp); }

glm::quat TurnToward(glm::quat current, glm::vec3 direction, float fraction) {
    direction.y = 0.0f;
    // A zero or vertical direction falls back to the current forward, which is flattened in turn.
    if (glm::dot(direction, direction) < 1e-12f) direction = current * glm::vec3(0, 0, 1);
    direction.y = 0.0f;
    if (glm::dot(direction, direction) < 1e-12f) return current;
    const glm::quat target = YawRotation(YawOf(direction));
    return glm::normalize(glm::slerp(current, target, std::clamp(fraction, 0.0f, 1.0f)));
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // The shortest way round, then the usual critically damped step.
    float delta = std::fmod(target - current, 360.0f);
    // From 350 to 10 the difference is -340, which becomes 20, so the target is taken as 370 and
    // the result may pass 360.
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    target = current + delta;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates e to the power -x and stays between 0 and 1 for x of 0 or more, so long frames
    // remain stable.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot.
    if ((target - current > 0.0f) == (output > target)) {
        // The speed becomes zero as well, or the next call would carry on past the target.
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

int RandomRange(std::mt19937& random, int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, so 0 and 3 give 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(random);
}

std::vector<CharacterStats*> CharactersNear(Engine::Scene& scene, glm::vec3 centre, float radius, Engine::LayerMask mask) {
    std::vector<CharacterStats*> found;
    const Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Find(scene);
    if (!physics) return found;
    // Duplicates are kept: a character is listed once for each of its colliders returned.
    for (Engine::Collider* collider : physics->OverlapSphere(centre, radius, mask))
        if (auto* stats = collider->GetGameObject().GetComponent<CharacterStats>()) found.push_back(stats);
    return found;
}

}  // namespace Brickvale::StateMath

#include "engine/anim/Animator.h"

namespace Brickvale::StateMath {

void DampFloat(Engine::Animator& animator, const char* name, float target, float dampTime, float dt) {
    const float current = animator.GetFloat(name);
    // After dampTime seconds about 63% of the gap is closed, however the time is split into
    // frames; a dampTime of 0 jumps straight to the target.
    const float k = dampTime > 0.0f ? 1.0f - std::exp(-dt / dampTime) : 1.0f;
    animator.SetFloat(name, current + (target - current) * k);
}

}  // namespace Brickvale::StateMath
