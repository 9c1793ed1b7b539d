/*
 * Stores the latest move value from its own action asset and shifts the object by it each frame,
 * enabling the asset only while the component is enabled.
 */
#include "game/input/SimpleMoving.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Brickvale {

void SimpleMoving::OnEnable() {
    // Created once, so enabling again does not add a second listener.
    if (!_controller) {
        _controller = std::make_unique<SimpleController>();
        _controller->Movement().Move().Performed.AddListener(
            [this](const SimpleController::CallbackContext& context) { _direction = context.ReadValue<glm::vec2>(); });
    }
    _controller->Enable();
}

void SimpleMoving::OnDisable() {
    if (_controller) _controller->Disable();
}

void SimpleMoving::Update() {
    // The input's y moves along z. _speed scales the fall too: at 5 it is 49.05 units per second.
    const glm::vec3 velocity{_direction.x, -9.81f, _direction.y};
    GetTransform().Translate(velocity * _speed * GetTime().DeltaTime);
}

}  // namespace Brickvale
