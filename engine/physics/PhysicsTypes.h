#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

class Collider;
class Rigidbody;

// Layers are 0..31 (GameObject::Layer); a mask has one bit per layer.
using LayerMask = std::uint32_t;
inline constexpr LayerMask AllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};  // normalised by the casts
};

struct RaycastHit {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
    Collider* HitCollider = nullptr;
    glm::ivec3 Cell{0};  // the cell hit, for a voxel collider
};

// One point of a contact as the receiving body sees it: the point on the other
// collider's surface, the normal pointing from that surface towards the body.
struct ContactPoint {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Separation = 0.0f;  // negative while overlapping
    Collider* OtherCollider = nullptr;
};

// A contact between the receiver and one other collider during one step.
struct Collision {
    Collider* OtherCollider = nullptr;
    Rigidbody* OtherRigidbody = nullptr;  // none for static geometry
    std::vector<ContactPoint> Contacts;
};

}  // namespace Engine
