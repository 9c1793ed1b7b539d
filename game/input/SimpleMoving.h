#pragma once
#include <glm/vec2.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "game/input/SimpleController.h"

namespace Brickvale {

// A stand-alone test mover: W, A, S, D push its object around, always
// pressing it down as gravity would.
class SimpleMoving : public Engine::Component {
public:
    float _speed = 5.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    glm::vec2 Direction() const { return _direction; }

private:
    std::unique_ptr<SimpleController> _controller;
    glm::vec2 _direction{0.0f};
};

}  // namespace Brickvale
