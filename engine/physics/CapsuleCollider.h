#pragma once
#include "engine/physics/RoundCollider.h"

namespace Engine {

// A capsule along its object's up axis; Height is the full length, caps included.
class CapsuleCollider : public RoundCollider {
public:
    glm::vec3 Center{0.0f};
    float Radius = 0.5f;
    float Height = 2.0f;

    std::optional<Geometry::RoundedSegment> RoundedShape() const override;
};

}  // namespace Engine
