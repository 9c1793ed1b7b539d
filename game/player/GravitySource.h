#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Brickvale {

// A source of gravity. The base pulls with the physics world's own gravity
// wherever the position; subclasses may pull towards a point or a plane.
class GravitySource : public Engine::Component {
public:
    virtual glm::vec3 GetGravity(glm::vec3 position) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Brickvale
