#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Service.h"

namespace Engine {

// How this run was started, for the parts of the game that depend on it.
struct LaunchOptions : Service {
    bool Headless = false;
    bool Touch = false;
    // Authoring tools on: keys they bind are theirs rather than the play controls'.
    bool Authoring = false;
    std::optional<std::uint32_t> Seed;
    // Overrides the world settings' view distance (chunks).
    std::optional<int> ViewDistance;
    std::string StartScene;
};

}  // namespace Engine
