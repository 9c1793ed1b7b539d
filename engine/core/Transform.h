#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent.
// World values are derived through the parent chain on demand.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}

    GameObject& Owner() const { return *_owner; }

    glm::vec3 LocalPosition() const { return _localPosition; }
    glm::quat LocalRotation() const { return _localRotation; }
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(glm::vec3 p) { _localPosition = p; }
    void SetLocalRotation(glm::quat r) { _localRotation = glm::normalize(r); }
    void SetLocalScale(glm::vec3 s) { _localScale = s; }
    glm::vec3 LocalEulerAngles() const;  // degrees
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(glm::vec3 world);
    void SetRotation(glm::quat world);
    glm::vec3 EulerAngles() const;  // degrees, world
    void SetEulerAngles(glm::vec3 degrees);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(glm::vec3 world) const { return glm::inverse(Rotation()) * world; }

    void Translate(glm::vec3 worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(glm::vec3 eulerDegrees);  // about local axes
    void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0, 1, 0});

private:
    const Transform* ParentTransform() const;

    GameObject* _owner;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
};

// Euler angles in degrees applied in the order z, x, y (yaw outermost), as a
// first-person camera expects.
glm::quat QuatFromEulerDegrees(glm::vec3 degrees);
glm::vec3 EulerDegreesFromQuat(glm::quat q);

}  // namespace Engine
