/*
 * Converts between an object's local position, rotation and scale and their world values. World
 * values are worked out on each call by walking up the parents, so moving a parent needs no update
 * of its children, but the cost grows with depth. The world setters go the other way and store a
 * local value relative to the parent of that moment.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace Engine {

glm::quat QuatFromEulerDegrees(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: z, then x, then y. EulerDegreesFromQuat() relies on this
    // order.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerDegreesFromQuat(glm::quat q) {
    // Inverse of qy * qx * qz (rotation matrix R = Ry Rx Rz).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::abs(sinX) < 0.99999f) {
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90, y and z turn about the same axis and cannot be told apart, so z is
        // set to 0 and y takes the whole turn: (90, 50, 20) reads back as (90, 30, 0).
        x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // asin keeps x between -90 and 90, so -30 reads back as 330 and (120, 0, 0) as (60, 180, 180),
    // the same rotation.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        return deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

const Transform* Transform::ParentTransform() const {
    GameObject* parent = _owner->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

glm::vec3 Transform::LocalEulerAngles() const { return EulerDegreesFromQuat(_localRotation); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { _localRotation = QuatFromEulerDegrees(degrees); }

glm::mat4 Transform::LocalToWorld() const {
    // Scale applies first, then rotation, then translation.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(glm::mat4(1.0f), _localScale);
    if (const Transform* parent = ParentTransform()) return parent->LocalToWorld() * local;
    return local;
}

glm::vec3 Transform::Position() const {
    if (const Transform* parent = ParentTransform()) return parent->TransformPoint(_localPosition);
    return _localPosition;
}

glm::quat Transform::Rotation() const {
    if (const Transform* parent = ParentTransform()) return glm::normalize(parent->Rotation() * _localRotation);
    return _localRotation;
}

glm::vec3 Transform::LossyScale() const {
    // Multiplied axis by axis without regard to rotation, so for a turned child it can differ from
    // the scale within LocalToWorld().
    if (const Transform* parent = ParentTransform()) return parent->LossyScale() * _localScale;
    return _localScale;
}

void Transform::SetPosition(glm::vec3 world) {
    if (const Transform* parent = ParentTransform()) {
        _localPosition = parent->InverseTransformPoint(world);
    } else {
        _localPosition = world;
    }
}

void Transform::SetRotation(glm::quat world) {
    if (const Transform* parent = ParentTransform()) {
        // Solves world = parent * local for local.
        _localRotation = glm::normalize(glm::inverse(parent->Rotation()) * world);
    } else {
        _localRotation = glm::normalize(world);
    }
}

glm::vec3 Transform::EulerAngles() const { return EulerDegreesFromQuat(Rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::Rotate(glm::vec3 eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would be the
    // parent's.
    _localRotation = glm::normalize(_localRotation * QuatFromEulerDegrees(eulerDegrees));
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
    const glm::vec3 dir = worldTarget - Position();
    // A target at the object's own position gives no direction, and normalizing a zero vector
    // would yield NaN.
    if (glm::length(dir) < 1e-6f) return;
    // glm::quatLookAtLH looks down +z, the engine's forward.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

}  // namespace Engine
