#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Small vector helpers of the movement model.
namespace Brickvale::MovementMath {

// Onto the plane with the given normal, then normalised; zero when nothing is
// left or the normal is zero.
glm::vec3 ProjectDirectionOnPlane(glm::vec3 direction, glm::vec3 normal);
// Normalised, or zero for a vector of length 0.00001 or less.
glm::vec3 SafeNormalize(glm::vec3 v);
// Moves towards target by at most maxDelta.
float MoveTowards(float current, float target, float maxDelta);
// Critically damped smoothing towards target (no speed limit).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
// The rotation whose forward (+z) is the direction and whose up is as close to `up` as it can be.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});
// Degrees into [0, 360).
float WrapDegrees360(float degrees);
// Shortest signed difference b - a, in (-180, 180].
float DeltaAngle(float a, float b);

}  // namespace Brickvale::MovementMath
