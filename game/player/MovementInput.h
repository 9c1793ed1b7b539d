#pragma once
#include <glm/glm.hpp>

namespace Brickvale {

// The part of the input-state record that movement reads, under the record's
// own field names. The active input controller provides it; the movement
// clears Jump when it handles it.
class MovementInput {
public:
    virtual ~MovementInput() = default;

    glm::vec2 MoveInputAxis{0.0f};  // x sideways, y forward, each -1..1
    bool Jump = false;
    bool ToggleFly = false;
    bool FlyUpward = false;
    bool FlyDown = false;

    [[nodiscard]] virtual bool IsEnabled() const { return true; }
    // Told each time flying is switched, so the controls can show the fly buttons.
    virtual void HandleFly(bool /*isFlying*/) {}
};

}  // namespace Brickvale
