#pragma once

namespace Brickvale {

// What the screen stack asks of the voxel world's environment: the frame
// counter runs only once the world has an input controller.
class UIEnvironment {
public:
    virtual ~UIEnvironment() = default;
    [[nodiscard]] virtual bool HasInputController() const = 0;
};

}  // namespace Brickvale
