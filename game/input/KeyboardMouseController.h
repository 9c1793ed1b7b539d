#pragma once
#include <functional>
#include <glm/vec2.hpp>

#include "game/input/InputControllerBase.h"

namespace Brickvale {

// The desktop scheme: W, A, S, D move, the mouse looks and aims, a left click
// taps the world, a right click hits, single keys open panels or raise
// one-frame command flags.
class KeyboardMouseController : public InputControllerBase {
public:
    glm::vec2 MouseInputDelta{0.0f};
    bool RightMouse = false;
    bool LeftMouse = false;
    InputToolModel* ToolModel = nullptr;
    // The construction keys: open the finish or the remove popup of the
    // building under way (the scene wires them; unset they do nothing).
    std::function<void()> _finishBuildingCommand;
    std::function<void()> _removeBuildingCommand;

    // The base Init, then (the first time) the asset and its handlers; the
    // asset is enabled every time.
    void Init() override;
    void UpdateInputState() override;
    void LatedUpdateInputState() override;

private:
    void Subscribe();
};

}  // namespace Brickvale
