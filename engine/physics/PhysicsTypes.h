#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Ray.h"

namespace Engine {

class Collider;
class Rigidbody;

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
    int MergedCount = 1;  // cells of one flat face reported as this contact
};

// A contact between the receiver and one other collider during one step.
struct Collision {
    Collider* OtherCollider = nullptr;
    Rigidbody* OtherRigidbody = nullptr;  // none for static geometry
    std::vector<ContactPoint> Contacts;
};

}  // namespace Engine
