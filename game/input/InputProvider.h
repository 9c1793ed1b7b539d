#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Voxel {
class VoxelInputController;
}

namespace Brickvale {

// Hands the look delta of the active input controller to the orbit camera
// of the third-person view: axis 0 is x, axis 1 is y.
class InputProvider : public Engine::Component {
public:
    Voxel::VoxelInputController* input = nullptr;

    void Start() override;
    void OnDestroy() override;
    void Init();
    [[nodiscard]] float GetAxisValue(int axis) const;

private:
    Engine::ListenerId _initialized = 0;
    bool _listening = false;
};

}  // namespace Brickvale
