/*
 * A sphere given by a local centre and radius, treated as a zero-length segment.
 */
#pragma once
#include "engine/physics/RoundCollider.h"

namespace Engine {

class SphereCollider : public RoundCollider {
public:
    glm::vec3 Center{0.0f};
    float Radius = 0.5f;

    std::optional<Geometry::RoundedSegment> RoundedShape() const override;
};

}  // namespace Engine
