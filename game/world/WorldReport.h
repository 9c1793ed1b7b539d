#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Voxel {
class VoxelEnvironment;
}

namespace Brickvale {

// Adds the streamed world's state to --report under game.world, so a
// landscape can be measured without a player: chunks loaded and rendered,
// the seed and the ground height of the origin column.
class WorldReport : public Engine::Component {
public:
    Voxel::VoxelEnvironment* environment = nullptr;  // set by the scene builder
    std::string contentProblem;                       // why no world could be made, if so

    void Awake() override;
    void OnDestroy() override;
    void Fill(nlohmann::ordered_json& report) const;

private:
    std::optional<Engine::ListenerId> _listener;
};

}  // namespace Brickvale
