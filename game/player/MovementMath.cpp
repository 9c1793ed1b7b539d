/*
 * Stateless vector, smoothing and angle helpers, where degenerate input gets a defined result
 * instead of a division by zero. Directions pass through SafeNormalize, so a zero vector means "no
 * direction" to the callers. SmoothDamp is the one helper with memory, and that lives in the
 * caller's velocity variable.
 */
#include "game/player/MovementMath.h"

#include <algorithm>
#include <cmath>

namespace Brickvale::MovementMath {

glm::vec3 SafeNormalize(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

glm::vec3 ProjectDirectionOnPlane(glm::vec3 direction, glm::vec3 normal) {
    // No normal, no plane: without gravity there is no ground to move along.
    if (glm::length(normal) <= 0.00001f) return glm::vec3(0.0f);
    return SafeNormalize(direction - normal * glm::dot(direction, normal));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target within the last step avoids swinging around it; maxDelta must
    // not be negative.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

// The caller keeps velocity between calls, one variable per smoothed value; resetting it each
// frame would lose the easing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0.0f) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    const glm::vec3 f = SafeNormalize(forward);
    if (f == glm::vec3(0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 right = glm::cross(up, f);
    // Looking straight along up leaves no sideways direction, so -z takes the place of up: forward
    // +y then gives right +x.
    if (glm::length(right) < 1e-6f) right = glm::cross(glm::vec3(0.0f, 0.0f, -1.0f), f);
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

float WrapDegrees360(float degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 below.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d;
}

float DeltaAngle(float a, float b) {
    // From 350 to 10 the raw difference is -340, which the lines below turn into 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace Brickvale::MovementMath
