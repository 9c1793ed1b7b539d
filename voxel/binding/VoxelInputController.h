#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Voxel {

class VoxelEnvironment;

// The input-controller base the game's schemes extend. The environment
// switches its object on and calls Init once at the end of its own
// initialisation, then drives EngineUpdate and EngineLateUpdate every frame.
class VoxelInputController : public Engine::Component {
public:
    virtual void Init() {}
    virtual void EngineUpdate() {}
    virtual void EngineLateUpdate() {}
};

// The UI base the game's screen manager extends: the environment reports
// loading progress through it.
class VoxelUIBase : public Engine::Component {
public:
    virtual void InitUI() {}
    virtual void ToggleInitializationPanel(bool /*visible*/, const std::string& /*text*/ = {}, float /*progress*/ = 0.0f) {}
};

}  // namespace Voxel
